/*
 * Defines `versions create`. Its options fill a Create, and validation rejects a scheduled release
 * without --earliest. run resolves the app, builds a NewVersion body and hands a POST Change to
 * ChangeOptions. add makes the node and sets its footer, then binds the options to that node and
 * returns the node with its command for the versions family.
 */
#include "morvu/Commands/Versions/Create.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionBodies.h"
#include "MorvuCLI/Versions/VersionsPaths.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::versions::create {


struct Create : Command {
    std::string version;
    std::optional<BuildPlatform> platform;
    std::optional<std::string> releaseType;
    std::optional<std::string> earliest;
    std::optional<std::string> copyright;
    AppOption app;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("version", version, "Its number, as 1.2.")->required();
        addBuildPlatform(cli, platform, platformHelp);
        addReleaseType(cli, releaseType);
        addEarliest(cli, earliest);
        cli.add_option("--copyright", copyright, "Its copyright line, as 2026 Quillon Works.")->option_text("<copyright>");
        app.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            if (releaseType == "scheduled" && !earliest) throw CLI::ValidationError("A scheduled release needs --earliest.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        // chosenPlatform turns the optional --platform into the one platform word used in the
        // body, the message and both next commands.
        const std::string word = chosenPlatform(platform);

        NewVersion body{word, version, releaseType, std::nullopt, copyright};
        if (earliest) body.earliestReleaseDate = IsoDate::parse(*earliest);

        // Built once and used twice, for the printed Next line and for the "prepare" entry, so the
        // two always name the same command.
        const std::string prepare = Next::words("release prepare", {version});
        const std::string done = "\u2713 Made " + Format::version(word, version, std::nullopt) +
                                 ", being prepared.\nNext: " + command(app, prepare, word);
        const Next::Commands next{
            {"prepare", Next::command(prepare, appId, word)},
            {"delete", Next::command(Next::words("versions delete", {version}), appId, word)},
        };

        Change change;
        change.method = "POST";
        // VersionsPaths::versions gives the app's versions collection, which is where the POST
        // creates the new one.
        change.path = VersionsPaths::versions(appId);
        change.body = body.encode();
        change.done = done;
        change.next = next;
        options.change(client, change);
    }
};

Subcommand add(CLI::App& versions) {
    auto create = std::make_shared<Create>();
    CLI::App* node = addCommand(versions, "create", "Make a new App Store version, ready to prepare.", create);
    node->footer("Apple allows one version being prepared per platform: morvu release prepare renames that one instead.");
    create->add(*node);
    return {node, create};
}

} // namespace morvu::commands::versions::create
