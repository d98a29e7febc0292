/*
 * Maps a version's state word to App Review's decision by exact comparison against fixed word
 * lists. It also picks single versions out of a listing: the three pickers share one first-match
 * helper and differ only in their predicate, and each requires an exact platform match. A state
 * word that is in no list, such as one for a version still waiting, gives no decision.
 */
#include "MorvuCLI/Versions/StoreVersions.h"

#include <array>

namespace morvu {

// No word appears in two lists, so the order of the checks does not change the result.
// "developerrejected" counts as withdrawn, not rejected, and any unknown or misspelt word gives
// nullopt, which callers read as undecided.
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

// Returns a copy of the first passing element, so a later duplicate (the same platform and number
// twice) is never reached; an empty vector gives nullopt.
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

} // namespace morvu
