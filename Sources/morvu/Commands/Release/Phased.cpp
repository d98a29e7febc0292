// morvu release phased: pauses, resumes or completes the phased release of the version that's out.
// Resuming and completing reach users, so they go through the change operation and may wait for
// approval; it looks for its version first and refuses without sending anything when there is none.
#include "morvu/Commands/Release/Phased.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionsPaths.h"
#include "morvu/Commands/Release/ReleaseTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::release::phased {

// Holds the action word, the platform-and-app target shared with `release now`, and the change
// options that send the PUT.
struct Phased : Command {
    std::string action;
    ReleaseTargetOptions target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // `IsMember` rejects any other word at parse time, so by the time `run` runs, the final
        // `else` can only mean complete.
        cli.add_option("action", action, "pause, resume or complete.")
            ->required()
            ->check(CLI::IsMember({"pause", "resume", "complete"}));
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const Client client = Client::signedIn();
        const auto [appId, word, versions] = target.read(client);
        const auto live = versions.live(word);
        // Only a live version whose phased release is active or paused can be acted on. No live
        // version, no phased release, or any other state throws `notFound` before any request is
        // made.
        if (!live || !live->phased || (live->phased->state != "active" && live->phased->state != "paused"))
            throw CLIError(CLIError::Kind::notFound, "No " + Format::platform(word) + " version is out in phases now.");
        const std::string name = Format::version(live->platform, live->version, std::nullopt);

        Change change;
        change.method = "PUT";
        // The path names the live version's own ID, found above, so the PUT acts on the version
        // that is out rather than on one being prepared.
        change.path = VersionsPaths::phased(appId, live->versionId);
        // Each action maps to the state word the body sends: pause sends paused, resume sends
        // active, complete sends complete.
        if (action == "pause") {
            change.body = Body{{"state", "paused"}};
            // After a pause, the done message carries the resume command for the same app and
            // platform, ready to run next.
            change.done = "\u2713 Paused " + name + "'s phased release: Apple waits up to 30 days in all.\nNext: " +
                          command(target.app, "release phased resume", live->platform);
        } else if (action == "resume") {
            change.body = Body{{"state", "active"}};
            change.done = "\u2713 Resumed " + name + "'s phased release.";
        } else {
            change.body = Body{{"state", "complete"}};
            change.done = "\u2713 Released " + name + " to everyone.";
        }
        // Pausing goes through the same change call as resuming and completing, with the same
        // change options.
        options.change(client, change);
    }
};

void add(CLI::App& release) {
    auto phased = std::make_shared<Phased>();
    CLI::App* node =
        addCommand(release, "phased", "Pause, resume or complete the phased release of the version that's out.", phased);
    phased->add(*node);
    node->footer("Apple releases to more users each day over 7 days; paused, it waits up to 30 days in all. Resuming "
                 "and completing reach more users at once, so they wait for your approval.");
}

} // namespace morvu::commands::release::phased
