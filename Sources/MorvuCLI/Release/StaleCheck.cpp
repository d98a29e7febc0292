#include "MorvuCLI/Release/StaleCheck.h"

#include "MorvuCLI/Format/Words.h"

namespace morvu::ReleaseCheck {

std::vector<Finding> stale(const std::map<std::string, std::map<ListingField, std::string>>& files,
                           const std::map<std::string, Moment>& changed, const std::optional<std::string>& primary) {
    std::vector<Finding> findings;
    if (!primary) return findings;
    auto primaryFiles = files.find(*primary);
    if (primaryFiles == files.end()) return findings;

    // `files` is ordered by language code, as the findings are.
    for (const auto& [language, paths] : files) {
        if (language == *primary || language == "default") continue;
        // Keyed by the translation's path, a line break and the primary's path: the order of the
        // findings, each naming the fields the two files hold.
        std::map<std::string, std::vector<std::string>> groups;
        for (ListingField field : translated) {
            auto own = paths.find(field);
            auto theirs = primaryFiles->second.find(field);
            if (own == paths.end() || theirs == primaryFiles->second.end()) continue;
            auto ownMoment = changed.find(own->second);
            auto theirMoment = changed.find(theirs->second);
            if (ownMoment == changed.end() || theirMoment == changed.end()) continue;
            if (theirMoment->second > ownMoment->second)
                groups[own->second + "\n" + theirs->second].emplace_back(field.label());
        }
        for (const auto& [pair, labels] : groups)
            findings.push_back(Finding{Finding::Level::warning, "stale", language,
                                       language + ": " + Format::list(labels, false) + " last changed before " + *primary +
                                           "'s, so may not say what it says now."});
    }
    return findings;
}

} // namespace morvu::ReleaseCheck
