// morvu metadata validate: the repository's listing checked on its own, without App Store
// Connect: Apple's limits and web-address rules, placeholder text and keywords in every language,
// a platform's own texts beside the shared ones, translations older than the primary text, and
// the asset folders against Apple's display specs (the one check that asks the service).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Listing/History.h"
#include "MorvuCLI/Release/AssetRule.h"
#include "MorvuCLI/Release/StaleCheck.h"
#include "MorvuCLI/Listing/TextChecks.h"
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
    for (auto& finding : TextChecks::texts(listing.resolved(), primary, false))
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

    // Apple's display catalog for the app, or why there is none: not signed in, the app not
    // known, the request refused. None of these ends the command; the asset check says it in a note.
    CatalogOutcome catalog() const {
        try {
            Client client = Client::signedIn();
            return assetCatalog(client, target.resolve(client)).value;
        } catch (const CLIError& error) {
            return error;
        } catch (const std::exception& error) {
            return CLIError(CLIError::Kind::unavailable, error.what());
        }
    }

    void run() override {
        const auto root = Project::root(std::filesystem::current_path());
        const auto listing = layout.read(version, std::nullopt);
        const auto kinds = Assets::kinds(root);
        if (!listing && kinds.empty())
            throw CLIError(CLIError::Kind::notFound,
                           "No listing in the repo. morvu metadata pull writes one in morvu's layout (metadata/).");

        // Without a listing the text check runs on no languages.
        auto findings = listing ? textFindings(*listing, primary) : std::vector<Finding>{};
        if (listing && listing->layout == MetadataLayout::morvu) {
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
        if (listing) {
            const std::string folder = listing->layout == MetadataLayout::fastlane ? "fastlane/metadata" : "metadata";
            if (auto changed = Metadata::lastChanged({folder}, root, Clock::now()))
                for (auto& finding : ReleaseCheck::stale(listing->files, *changed, primary))
                    findings.push_back(std::move(finding));
        }
        // Without asset folders the catalog is never asked for.
        if (!kinds.empty())
            for (auto& finding : ReleaseCheck::assets(root, catalog(), std::nullopt, VideoProbe::system))
                findings.push_back(std::move(finding));
        report(std::move(findings), options, strict, "The repo's listing is ready", std::nullopt, {});
    }
};

} // namespace metadataValidate

void addMetadataValidate(CLI::App& metadata) {
    auto validate = std::make_shared<metadataValidate::Validate>();
    CLI::App* node = addCommand(metadata, "validate",
                                "Check the repo's listing on its own: Apple's limits, placeholder text, keywords, "
                                "translations older than the primary language's, assets.",
                                validate);
    validate->add(*node);
    node->footer("Only the assets (screenshots, app previews, header and search results assets) ask morvu, for "
                 "Apple's displays and specs they're checked against, when you're signed in and the app is known; "
                 "videos are measured from their files' headers. Exits 1 on an error, and with --strict on a "
                 "warning too. morvu release check also checks it against App Store Connect.");
}

} // namespace morvu
