/*
 * Turns the service's listing answer into what other code uses: the Content Rights word as a typed
 * value, the app-information record that edits go to, and one map of texts per language. texts()
 * asks editableInfo() first, so the record it picks decides every language's name, subtitle and
 * privacy addresses, while the version fills only its own six fields.
 */
#include "MorvuCLI/Listing/StoreListing.h"

#include "MorvuCLI/Versions/VersionsPaths.h"

#include <string>

namespace morvu {

std::optional<ContentRights> StoreListing::rights() const {
    if (!contentRights) return std::nullopt;
    return ContentRights::fromRaw(*contentRights);
}

std::optional<StoreAppInfo> StoreListing::editableInfo() const {
    // With no records there is nothing to edit; otherwise a record that is not live wins over the
    // live one, e.g. [live, draft] gives draft and [live] alone gives live.
    if (infos.empty()) return std::nullopt;
    for (const auto& info : infos)
        if (!info.live) return info;
    return infos.front();
}

std::map<std::string, LocaleText> StoreListing::texts(const std::optional<StoreVersion>& version) const {
    std::map<std::string, LocaleText> out;
    auto entry = [&out](const std::string& locale) -> LocaleText& {
        // try_emplace keeps an entry the app-information pass already made, so the version pass
        // adds its fields to the same LocaleText instead of replacing it.
        return out.try_emplace(locale, LocaleText(locale)).first->second;
    };
    if (auto info = editableInfo()) {
        for (const auto& text : info->texts) {
            LocaleText& t = entry(text.locale);
            t.name = text.name;
            t.subtitle = text.subtitle;
            t.privacyPolicyUrl = text.privacyPolicyUrl;
            t.privacyChoicesUrl = text.privacyChoicesUrl;
        }
    }
    if (version) {
        for (const auto& text : version->texts) {
            LocaleText& t = entry(text.locale);
            t.description = text.description;
            t.keywords = text.keywords;
            t.whatsNew = text.whatsNew;
            t.promotionalText = text.promotionalText;
            t.marketingUrl = text.marketingUrl;
            t.supportUrl = text.supportUrl;
        }
    }
    return out;
}

Response<StoreListing> storeListing(const Client& client, std::int64_t appId) {
    return client.get<StoreListing>(VersionsPaths::listing(appId));
}

} // namespace morvu
