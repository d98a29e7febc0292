#pragma once
// The version option group: an optional version argument, --platform (ios when left out) and
// --app, turned into the App Store ID and the one store version a command works on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu {

struct VersionTargetOptions {
    std::optional<std::string> version;
    std::optional<BuildPlatform> platform;
    AppOption target;

    void add(CLI::App& app);

    // The platform word: "ios" unless --platform said otherwise.
    std::string platformWord() const;
    // What was typed, for the library's choice and suggestions.
    VersionTarget value() const;

    // The App Store ID and the version, read with storeVersions.
    std::pair<std::int64_t, StoreVersion> resolve(const Client& client, bool orLive) const;
    // The same with a reading of the caller's choice (storeVersions or storeListing).
    template <class Listing>
    VersionTarget::Chosen<Listing> resolve(const Client& client, bool orLive,
                                           Response<Listing> (*reading)(const Client&, std::int64_t)) const {
        return value().resolve<Listing>(client, target.resolve(client), orLive, reading);
    }
};

// A suggested follow-up command that repeats the user's --app as typed (quoted for a shell) and
// the platform unless it is ios.
std::string command(const AppOption& option, std::string_view words, const std::optional<std::string>& platform);

} // namespace morvu
