/*
 * Registers testflight auto-distribute, which switches an external TestFlight group's automatic
 * distribution on or off. add builds one AutoDistribute, hangs it on the family as auto-distribute
 * with the alias auto, and lets it declare the group name and the required on or off state. At run
 * it signs in, resolves the app and reads the app's groups to turn the typed name into an ID. It
 * then hands one Change to the change options: a PUT to switch on, or a DELETE to switch off, on
 * the same path.
 */
#include "morvu/Commands/TestFlight/AutoDistribute.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/GroupName.h"
#include "MorvuCLI/TestFlight/Groups.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testflight::autoDistribute {

// testflight auto-distribute: whether an external group gets each new build, sent to Beta App
// Review for it.
struct AutoDistribute : Command {
    std::string group;
    std::optional<OnOff> state;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("group", group, "The external group, by its name.")->required();
        addOnOff(cli, "state", state, "on or off.");
        cli.get_option("state")->required();
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto groups = testFlightGroups(client, appId);
        // The ID is fixed here; the loop below only recovers the group's stored name for the
        // message, stopping at the first group with that ID.
        const std::string groupId = GroupName::id(group, groups);
        std::string label = group;
        for (const auto& known : groups) {
            if (known.groupId != groupId) continue;
            if (known.name) label = *known.name;
            break;
        }
        label = Unicode::onOneLine(label);
        // state is required, so it holds a value; anything other than on is sent as off.
        const bool on = state == OnOff::on;
        Change change;
        change.method = on ? "PUT" : "DELETE";
        change.path = TestFlightPaths::autoDistribution(appId, groupId);
        change.done = on ? "\u2713 " + label + " now gets each new build, sent to Beta App Review for it."
                         : "\u2713 " + label + " no longer gets each new build.";
        change.wait = true;
        change.showsPlan = true;
        change.all = false;
        options.change(client, change);
    }
};

void add(CLI::App& testflight) {
    auto command = std::make_shared<AutoDistribute>();
    CLI::App* node = addCommand(testflight, "auto-distribute",
                                "Have an external group get each new build, submitted to Beta App Review for it, or "
                                "stop.",
                                command);
    // The options go onto the node only once addCommand has made it.
    command->add(*node);
    node->alias("auto")->footer("It sets up App Store Connect's webhook for the app, which tells morvu of each upload, "
                                "if it isn't already.");
}

} // namespace morvu::commands::testflight::autoDistribute
