// morvu release prepare: the options, the sign-in, the app and the repository's listing; the
// library's run does the rest, in its fixed order of steps.
#include "morvu/Commands/Release/Prepare.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Release/ReleasePrepare.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionBodies.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::release::prepare {

// `abstract` is the one-line help for the command; `discussion` below becomes its footer, set
// after the options are bound.
const char* abstract =
    "Get a version ready for App Review from the repo: the version, its build and release, its listing and assets.";

const char* discussion =
    "Makes the version, or renames the one being prepared (Apple allows one a platform); attaches the build; sets how "
    "it's released, whether in phases, and the copyright; sends each language's text and what App Review is told "
    "where they differ; sends the assets (screenshots, app previews, header and search results assets) as one "
    "change; and sets the build's What to Test. The release's settings come from "
    "metadata/releases/<version>/release.json in morvu's layout, and the options here win over it.";

// Each optional field stays empty unless its option is typed. An empty value lets `release.json`
// decide; per the discussion, the options here win over that file.
struct PrepareRelease : Command {
    std::string version;
    std::optional<BuildPlatform> platform;
    std::optional<std::string> build;
    std::optional<std::string> releaseType;
    std::optional<std::string> earliest;
    // Set by `--phased` to true and by `--no-phased` to false, and otherwise left empty so the
    // release settings from the repo stand.
    std::optional<bool> phased;
    bool noAssets = false;
    LayoutOption layout;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("version", version, "The version, as 1.2.")->required();
        addBuildPlatform(cli, platform, platformHelp);
        cli.add_option("--build", build,
                       "The build to submit, by its number (45), or latest: the newest of this version Apple has "
                       "processed.")
            ->option_text("<build>");
        addReleaseType(cli, releaseType);
        addEarliest(cli, earliest);
        // One choice with one help text, shown by the first of the pair. Each flag takes effect as it
        // is read, so of the two the one typed last wins.
        cli.add_flag_callback("--phased", [this] { phased = true; },
                              "Release it in phases over 7 days, or to everyone at once.")
            ->trigger_on_parse();
        cli.add_flag_callback("--no-phased", [this] { phased = false; })->trigger_on_parse();
        cli.add_flag("--no-assets", noAssets,
                     "Leave the screenshots, app previews, header and search results assets as they are.");
        layout.add(cli);
        target.add(cli);
        options.add(cli);
    }

    // Copies the parsed options into a `Prepare::Wish`, sets up a `Start` with the client, app,
    // repo listing and project root, and leaves the ordered steps to `Prepare::run`.
    void run() override {
        Prepare::Wish wish;
        wish.version = version;
        wish.platform = chosenPlatform(platform);
        wish.build = build;
        wish.releaseType = releaseType;
        // The text is parsed only when `--earliest` was given, so an absent option leaves
        // `wish.earliest` untouched.
        if (earliest) wish.earliest = IsoDate::parse(*earliest);
        wish.phased = phased;
        wish.noAssets = noAssets;

        // `Start` begins with app ID 0 and empty fields. The app ID is resolved with the client
        // `Start` already holds, so the client must be in place first.
        Prepare::Start start{Client::signedIn(), 0, std::nullopt, {}, target.app};
        start.appId = target.resolve(start.client);
        // The repo listing is read for the version and platform already in the wish, so the wish
        // must be filled before this line.
        start.repo = layout.read(wish.version, wish.platform);
        // The project root is looked up from the current working directory, so the command depends
        // on where it is run from.
        start.root = Project::root(std::filesystem::current_path());
        // `options.dryRun` is passed alongside the options so `Prepare::run` can tell a dry run
        // apart while still using the same change settings.
        Prepare::run(wish, start, options, options.dryRun);
    }
};

void add(CLI::App& release) {
    auto prepare = std::make_shared<PrepareRelease>();
    CLI::App* node = addCommand(release, "prepare", abstract, prepare);
    prepare->add(*node);
    // The footer is set after the options are bound, as in the other release commands.
    node->footer(discussion);
}

} // namespace morvu::commands::release::prepare
