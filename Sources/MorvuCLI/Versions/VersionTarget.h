#pragma once
// The one App Store version a command works on: named by its number on a platform, or, left
// out, the version being prepared there (and, for commands that also read what is out, the live
// one). Nothing is picked by date or by "newest".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu {

struct VersionTarget {
    std::optional<std::string> version; // as typed: "1.2" and "1.2.0" are different versions
    std::string platform = "ios";       // ios, macos, tvos or visionos
    std::optional<std::string> app;     // the --app text as typed, when given

    template <class Listing> struct Chosen {
        std::int64_t appId = 0;
        Listing listing;
        StoreVersion version;
    };

    // The version of the listing this target names. Throws CLIError (notFound).
    StoreVersion choose(const VersionListing& listing, bool orLive) const;

    // Reads the app's versions once (with `reading`, as storeVersions or storeListing) and
    // chooses. The App Store ID is resolved first by the caller, so a failed app resolution
    // asks for nothing.
    template <class Listing, class Reading>
    Chosen<Listing> resolve(const Client& client, std::int64_t appId, bool orLive, Reading&& reading) const {
        Response<Listing> answer = reading(client, appId);
        StoreVersion chosen = choose(answer.value, orLive);
        return Chosen<Listing>{appId, std::move(answer.value), std::move(chosen)};
    }

    // A suggested follow-up command that repeats the user's platform and app choice:
    // "morvu release prepare 1.2 --platform macos --app 'My App'". ios, the default, is left out;
    // --app is added only when it was given, as one shell word. Both go before a "--" of the
    // words (Next::words).
    std::string command(std::string_view words, const std::optional<std::string>& platform) const;
    static std::string command(std::string_view words, const std::optional<std::string>& platform,
                               const std::optional<std::string>& app);
};

} // namespace morvu
