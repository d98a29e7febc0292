// morvu release now: releases the approved version that waits for the developer. It reaches users,
// so it goes through the change operation and may wait for approval; it looks for its version
// first and refuses without sending anything when there is none.
#include "morvu/Commands/Release/Now.h"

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

namespace morvu::commands::release::now {

struct Now : Command {
    ReleaseTargetOptions target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const Client client = Client::signedIn();
        const auto [appId, word, versions] = target.read(client);
        const StoreVersion* waiting = nullptr;
        for (const auto& v : versions.versions)
            if (v.platform == word && v.state == "pendingdeveloperrelease") {
                waiting = &v;
                break;
            }
        if (!waiting)
            throw CLIError(CLIError::Kind::notFound,
                           "No " + Format::platform(word) + " version App Review approved waits for you to release it.");
        const std::string name = Format::version(waiting->platform, waiting->version, std::nullopt);
        Change change;
        change.method = "POST";
        change.path = VersionsPaths::release(appId, word);
        change.done = waiting->phased ? "\u2713 Released " + name + ": its phased release has started."
                                      : "\u2713 Released " + name + " to everyone.";
        options.change(client, change);
    }
};

void add(CLI::App& release) {
    auto now = std::make_shared<Now>();
    CLI::App* node = addCommand(release, "now",
                                "Release a version App Review approved, which waits for you, to the App Store: it "
                                "reaches users and can't be undone, so it waits for your approval.",
                                now);
    now->add(*node);
}

} // namespace morvu::commands::release::now
