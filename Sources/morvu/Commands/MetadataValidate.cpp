// morvu metadata validate: the repository's listing checked on its own, without App Store
// Connect: Apple's limits and web-address rules, placeholder text and keywords in every language,
// a platform's own texts beside the shared ones, and translations older than the primary text.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Listing/History.h"
#include "MorvuCLI/Release/StaleCheck.h"
#include "MorvuCLI/Release/TextChecks.h"
#include "morvu/Commands/MetadataListing.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace metadataValidate {

// What a language lacks concerns App Store Connect's copy as much as the repository's, which
// may leave fields to it; the release check judges those against both.
bool judgedAlone(const Finding& finding) { return finding.rule != "required" && finding.rule != "missing"; }

std::vector<Finding> textFindings(const RepoListing& listing, const std::string& primary) {
    std::vector<Finding> out;
    for (auto& finding : ReleaseCheck::texts(listing.resolved(), primary, false))
        if (judgedAlone(finding)) out.push_back(std::move(finding));
    return out;
}

struct Validate : Command {
    std::optional<std::string> version;
    std::string primary = "en-US";
    bool strict = false;
    LayoutOption layout;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        cli.add_option("version", version, "The version whose release files to read too, as 1.2.");
        cli.add_option("--primary", primary,
                       "The primary language, which translations are compared with: en-US to start with.")
            ->option_text("<language>");
        cli.add_flag("--strict", strict, "Fail on warnings too.");
        layout.add(cli);
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto root = Project::root(std::filesystem::current_path());
        const auto listing = layout.read(version, std::nullopt);
        if (!listing)
            throw CLIError(CLIError::Kind::notFound,
                           "No listing in the repo. morvu metadata pull writes one in morvu's layout (metadata/).");

        auto findings = textFindings(*listing, primary);
        if (listing->layout == MetadataLayout::morvu) {
            for (const auto& platform : Metadata::overridden(root, version)) {
                const auto own = layout.read(version, platform);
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
        const std::string folder = listing->layout == MetadataLayout::fastlane ? "fastlane/metadata" : "metadata";
        if (auto changed = Metadata::lastChanged({folder}, root, Clock::now()))
            for (auto& finding : ReleaseCheck::stale(listing->files, *changed, primary))
                findings.push_back(std::move(finding));
        report(std::move(findings), options, strict, "The repo's listing is ready", std::nullopt, {});
    }
};

} // namespace metadataValidate

void addMetadataValidate(CLI::App& metadata) {
    auto validate = std::make_shared<metadataValidate::Validate>();
    // The help names only the checks this build makes: the asset check joins it with the asset
    // folders' rules.
    CLI::App* node = addCommand(metadata, "validate",
                                "Check the repo's listing on its own: Apple's limits, placeholder text, keywords, "
                                "translations older than the primary language's.",
                                validate);
    validate->add(*node);
    node->footer("Exits 1 on an error, and with --strict on a warning too. morvu release check also checks it "
                 "against App Store Connect.");
}

} // namespace morvu
