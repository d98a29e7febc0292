#pragma once
// The whole App Store listing of an app as the service shows it: the versions with the app
// information and the Content Rights declaration, and its read.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/Listing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu {

// One language's app-information text as the service sends it.
struct StoreAppInfoText {
    std::string locale;
    std::optional<std::string> name;
    std::optional<std::string> subtitle;
    std::optional<std::string> privacyPolicyUrl;
    std::optional<std::string> privacyChoicesUrl;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"locale", &StoreAppInfoText::locale},
            Field{"name", &StoreAppInfoText::name},
            Field{"subtitle", &StoreAppInfoText::subtitle},
            Field{"privacyPolicyUrl", &StoreAppInfoText::privacyPolicyUrl},
            Field{"privacyChoicesUrl", &StoreAppInfoText::privacyChoicesUrl},
        };
    }
};

// One app-information record; `live` marks the one on the App Store.
struct StoreAppInfo {
    std::vector<StoreAppInfoText> texts;
    WhenTrue live;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"texts", &StoreAppInfo::texts},
            Field{"live", &StoreAppInfo::live},
        };
    }
};

// The answer of GET /v1/apps/<id>/listing: the versions with the app information and the
// Content Rights declaration.
struct StoreListing : VersionListing {
    std::vector<StoreAppInfo> infos;
    std::optional<std::string> contentRights;

    // The declaration, when the word is one of the service's two.
    std::optional<ContentRights> rights() const;
    // The app information that changes go to: the first one not live, else the first one.
    std::optional<StoreAppInfo> editableInfo() const;
    // Each language's texts: the app-information fields from editableInfo(), the version's own
    // fields from `version` (when given). A later entry for the same language wins, none
    // included. Language codes are matched exactly.
    std::map<std::string, LocaleText> texts(const std::optional<StoreVersion>& version) const;

    static constexpr auto wireFields() {
        auto own = std::tuple{
            Field{"infos", &StoreListing::infos},
            Field{"contentRights", &StoreListing::contentRights},
        };
        return std::tuple_cat(VersionListing::wireFields(), own);
    }
};

// GET /v1/apps/<id>/listing: the versions with the app information and Content Rights.
Response<StoreListing> storeListing(const Client& client, std::int64_t appId);

} // namespace morvu
