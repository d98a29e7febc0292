/*
 * Registers the testflight `sessions` subcommand, which signs in, resolves the target app, reads
 * its per-day session data and prints it. The output options pick the form: a rows format, JSON,
 * or styled text. add creates the command object, hangs it on a new node under the testflight
 * group, and then lets the command register its options on that node.
 */
#include "morvu/Commands/TestFlight/Sessions.h"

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
#include "MorvuCLI/TestFlight/Sessions.h"
#include "MorvuCLI/TestFlight/SessionsText.h"
#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testflight::sessions {

// testflight sessions: testers' sessions and crashes by UTC day.
struct Sessions : AppCommand<TableOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = TestFlightSessions::read(client, appId);
        // The rows formats are checked before JSON, and styled text is printed only when at least
        // one day came back; with no days the text form prints nothing but the notice below.
        if (options.rows())
            options.printRows(TestFlightSessions::table(answer.value));
        else if (options.json())
            printLine(Format::json(answer.body, Next{}));
        else if (!answer.value.days.empty())
            for (const auto& line : TestFlightText::sessions(answer.value, TextStyle::current(), Clock::now()))
                printLine(line);
        // In every form, so that standard output keeps only the table or the JSON answer.
        if (answer.value.days.empty()) options.say("No sessions read yet: morvu reads them once a day.");
    }
};

void add(CLI::App& testflight) {
    auto command = std::make_shared<Sessions>();
    CLI::App* node = addCommand(testflight, "sessions",
                                "Testers' sessions and crashes a UTC day over the last 30, by build.", command);
    // The options can only be registered once addCommand has returned the node they belong to.
    command->add(*node);
}

} // namespace morvu::commands::testflight::sessions
