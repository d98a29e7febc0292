/*
 * Registers testflight groups, which reads an app's TestFlight groups once and prints them as a
 * table, the JSON answer or styled lines. GroupsList takes its app option, table options and add
 * from AppCommand<TableOptions>, so add here only makes the command, hangs it under the family and
 * calls that inherited add.
 */
#include "morvu/Commands/TestFlight/Groups.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/Groups.h"
#include "MorvuCLI/TestFlight/GroupsText.h"
#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testflight::groups {

// testflight groups: the app's groups, their testers, and which get each new build.
struct GroupsList : AppCommand<TableOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = TestFlightGroups::read(client, appId);
        // Rows before JSON; an empty list is announced only in the text form.
        if (options.rows()) {
            options.printRows(TestFlightGroups::table(answer.value.groups));
            return;
        }
        if (options.json()) {
            printLine(Format::json(answer.body, Next{}));
            return;
        }
        if (answer.value.groups.empty()) {
            printLine("No groups yet.");
            return;
        }
        for (const auto& line : TestFlightText::groups(answer.value.groups, TextStyle::current(), Clock::now()))
            printLine(line);
    }
};

void add(CLI::App& testflight) {
    auto command = std::make_shared<GroupsList>();
    CLI::App* node = addCommand(testflight, "groups",
                                "The app's TestFlight groups, their testers, and which send each new build.", command);
    command->add(*node);
}

} // namespace morvu::commands::testflight::groups
