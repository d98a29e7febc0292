// morvu metadata validate: the options and how the repo's listing is read; the library's
// validation checks it on its own, and the findings are reported as release check reports its own.
#include "morvu/Commands/Metadata/Validate.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Release/ListingValidate.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Metadata/FindingsOutput.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::metadata::validate {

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
        morvu::Validate::Start start;
        start.root = Project::root(std::filesystem::current_path());
        start.version = version;
        start.primary = primary;
        start.repo = [this](const std::optional<std::string>& platform) { return layout.read(version, platform); };
        start.catalog = [this] { return catalog(); };
        report(morvu::Validate::findings(start), options, strict, "The repo's listing is ready", std::nullopt, {});
    }
};

void add(CLI::App& metadata) {
    auto validate = std::make_shared<Validate>();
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

} // namespace morvu::commands::metadata::validate
