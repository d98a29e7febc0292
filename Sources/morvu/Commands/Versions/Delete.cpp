/*
 * Defines `versions delete`. Validation refuses to run unless a version is named. run resolves the
 * app and that version through VersionTargetOptions, then passes a DELETE Change on the version's
 * own path to ChangeOptions. add registers the node under versions, binds the options to it and
 * returns both to the family.
 */
#include "morvu/Commands/Versions/Delete.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionsPaths.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::versions::remove {

struct Delete : Command {
    VersionTargetOptions of;
    ChangeOptions options;

    void add(CLI::App& cli) {
        of.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            if (!of.version) throw CLI::ValidationError("Name the version to delete: morvu versions delete 1.2.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto [appId, version] = of.resolve(client, false);
        // The path uses the resolved versionId, not the number that was typed, so a version such
        // as 1.2 is deleted by the ID the service gave it.
        const std::string path = VersionsPaths::version(appId, version.versionId);
        const std::string done = "\u2713 Deleted " + Format::version(version.platform, version.version, std::nullopt) + ".";
        Change change;
        change.method = "DELETE";
        change.path = path;
        change.done = done;
        options.change(client, change);
    }
};

Subcommand add(CLI::App& versions) {
    auto remove = std::make_shared<Delete>();
    CLI::App* node = addCommand(versions, "delete",
                                "Delete a version never sent to App Review, its listing's text with it. Can't be "
                                "undone, so it waits for your approval.",
                                remove);
    remove->add(*node);
    return {node, remove};
}

} // namespace morvu::commands::versions::remove
