#include "MorvuCLI/Release/ListingValidate.h"

#include <algorithm>
#include <utility>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Listing/History.h"
#include "MorvuCLI/Listing/TextChecks.h"
#include "MorvuCLI/Release/StaleCheck.h"

namespace morvu::Validate {
namespace detail {

// What a language lacks concerns App Store Connect's copy as much as the repository's, which
// may leave fields to it; the release check judges those against both.
bool judgedAlone(const Finding& finding) { return finding.rule != "required" && finding.rule != "missing"; }

std::vector<Finding> textFindings(const RepoListing& listing, const std::string& primary) {
    std::vector<Finding> out;
    for (auto& finding : TextChecks::texts(listing.resolved(), primary, false))
        if (judgedAlone(finding)) out.push_back(std::move(finding));
    return out;
}

} // namespace detail

std::vector<Finding> findings(const Start& start) {
    using detail::textFindings;
    const auto& root = start.root;
    const auto& version = start.version;
    const auto& primary = start.primary;
    const auto listing = start.repo(std::nullopt);
    const auto kinds = Assets::kinds(root);
    if (!listing && kinds.empty())
        throw CLIError(CLIError::Kind::notFound,
                       "No listing in the repo. morvu metadata pull writes one in morvu's layout (metadata/).");

    // Without a listing the text check runs on no languages.
    auto findings = listing ? textFindings(*listing, primary) : std::vector<Finding>{};
    if (listing && listing->layout == MetadataLayout::morvu) {
        for (const auto& platform : Metadata::overridden(root, version)) {
            const auto own = start.repo(platform);
            if (!own) continue;
            for (const auto& finding : textFindings(*own, primary)) {
                if (std::find(findings.begin(), findings.end(), finding) != findings.end()) continue;
                Finding marked = finding;
                marked.message = platform + ": " + finding.message;
                findings.push_back(std::move(marked));
            }
        }
    }
    // Translations that fell behind, when git knows the listing's history; without it the
    // check is left out without a word.
    if (listing) {
        const std::string folder = listing->layout == MetadataLayout::fastlane ? "fastlane/metadata" : "metadata";
        if (auto changed = Metadata::lastChanged({folder}, root, Clock::now()))
            for (auto& finding : ReleaseCheck::stale(listing->files, *changed, primary))
                findings.push_back(std::move(finding));
    }
    // Without asset folders the catalog is never asked for.
    if (!kinds.empty())
        for (auto& finding : ReleaseCheck::assets(root, start.catalog(), std::nullopt, VideoProbe::system))
            findings.push_back(std::move(finding));
    return findings;
}

} // namespace morvu::Validate
