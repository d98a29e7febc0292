// morvu metadata push: the repository's listing of one store version to App Store Connect. The
// pieces go in a fixed order (texts, Content Rights, copyright, App Review information), each
// compared first and sent in at most one change request; which pieces a version still takes
// depends on its state.
#include "morvu/Commands/Metadata/Push.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Listing/ListingPush.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Service/Steps.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::metadata::push {

const char* abstract = "Send the repo's listing to App Store Connect: each language's text, the copyright, Content "
                       "Rights and what App Review is told.";

const char* discussion =
    "Only what differs is sent, checked against Apple's limits first. A version waiting for App Review takes its own "
    "text, What's New among it, never the name, subtitle or privacy links. A version that's out takes only its "
    "promotional text, which reaches users at once, so it waits for your approval. Content Rights is the app's, so "
    "it's sent whatever state the version's in.";

struct Push : Command {
    VersionTargetOptions version;
    LayoutOption layout;
    ChangeOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        layout.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto chosen = version.resolve<StoreListing>(client, true, &storeListing);
        const StoreVersion& pushed = chosen.version;

        const auto repo = layout.read(pushed.version, pushed.platform);
        if (!repo || repo->isEmpty())
            throw CLIError(CLIError::Kind::notFound,
                           "No listing in the repo. morvu metadata pull writes one in morvu's layout (metadata/).");

        Steps steps(options, options.dryRun);
        const ListingPush push{client, chosen.appId, pushed};

        if (!pushed.textEditable && !pushed.live) {
            // Content Rights belongs to the app, so it goes whatever the version's state.
            push.contentRights(repo->contentRights, chosen.listing, steps);
            steps.finish();
            throw CLIError(CLIError::Kind::failed, Format::version(pushed.platform, pushed.version, std::nullopt) +
                                                       " is " + Format::storeState(pushed.state) + ", past changing.");
        }

        push.texts(*repo, chosen.listing, steps);
        push.contentRights(repo->contentRights, chosen.listing, steps);
        if (pushed.editable) {
            push.copyright(repo->copyright, steps);
            // The password goes only together with other App Review changes.
            push.review(*repo, false, Project::root(std::filesystem::current_path()), steps);
        }

        if (steps.report.empty()) options.say("\u2713 App Store Connect has what the repo has: nothing to send.");
        if (pushed.editable && !options.dryRun && !options.json()) {
            const std::string words =
                version.version ? Next::words("release check", {*version.version}) : std::string("release check");
            if (const auto check = command(version.target, words, pushed.platform); Next::canName(check))
                options.say("Next: " + check);
        }
        steps.finish();
    }
};

void add(CLI::App& metadata) {
    auto push = std::make_shared<Push>();
    CLI::App* node = addCommand(metadata, "push", abstract, push);
    push->add(*node);
    node->footer(discussion);
}

} // namespace morvu::commands::metadata::push
