#include "MorvuCLI/Versions/StoreVersions.h"

#include <array>

namespace morvu {

std::optional<StoreVersion::Decision> StoreVersion::decision() const {
    static constexpr std::array<std::string_view, 7> approved{
        "accepted",          "pendingdeveloperrelease",   "pendingapplerelease", "processingforappstore",
        "processingfordistribution", "readyfordistribution", "readyforsale"};
    static constexpr std::array<std::string_view, 3> rejected{"rejected", "metadatarejected", "invalidbinary"};
    for (auto word : approved)
        if (state == word) return Decision::approved;
    for (auto word : rejected)
        if (state == word) return Decision::rejected;
    if (state == "developerrejected") return Decision::withdrawn;
    return std::nullopt;
}

namespace {

template <class Passes>
std::optional<StoreVersion> firstWhere(const std::vector<StoreVersion>& versions, Passes passes) {
    for (const auto& v : versions)
        if (passes(v)) return v;
    return std::nullopt;
}

} // namespace

std::optional<StoreVersion> VersionListing::version(std::string_view versionString, std::string_view platform) const {
    return firstWhere(versions, [&](const StoreVersion& v) { return v.platform == platform && v.version == versionString; });
}

std::optional<StoreVersion> VersionListing::editable(std::string_view platform) const {
    return firstWhere(versions, [&](const StoreVersion& v) { return v.platform == platform && v.editable; });
}

std::optional<StoreVersion> VersionListing::live(std::string_view platform) const {
    return firstWhere(versions, [&](const StoreVersion& v) { return v.platform == platform && v.live; });
}

std::optional<ContentRights> StoreListing::rights() const {
    if (!contentRights) return std::nullopt;
    return ContentRights::fromRaw(*contentRights);
}

std::optional<StoreAppInfo> StoreListing::editableInfo() const {
    if (infos.empty()) return std::nullopt;
    for (const auto& info : infos)
        if (!info.live) return info;
    return infos.front();
}

std::map<std::string, LocaleText> StoreListing::texts(const std::optional<StoreVersion>& version) const {
    std::map<std::string, LocaleText> out;
    auto entry = [&out](const std::string& locale) -> LocaleText& {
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

} // namespace morvu
