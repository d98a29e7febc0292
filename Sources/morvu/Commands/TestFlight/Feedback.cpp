/*
 * Registers testflight feedback, which lists what testers sent or, with --save, writes it to a
 * folder. add makes one FeedbackList, hangs it on the family with its footer, and has it declare
 * --kind, limited to screenshot or crash, and --save, whose option passes through
 * Completion::folders. run signs in, resolves the app and reads the feedback once. It then takes
 * the first form that applies: the saved folder, the raw JSON answer, a table, or styled text.
 */
#include "morvu/Commands/TestFlight/Feedback.h"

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
#include "MorvuCLI/TestFlight/Feedback.h"
#include "MorvuCLI/TestFlight/FeedbackSave.h"
#include "MorvuCLI/TestFlight/FeedbackText.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testflight::feedback {

// testflight feedback: what testers sent, or with --save every page of it written to a folder.
struct FeedbackList : Command {
    std::optional<std::string> kind;
    std::optional<std::string> save;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        // Exactly these words, in this case: the service takes them as they are.
        cli.add_option("--kind", kind, "Only screenshot or crash, all of that kind rather than the newest of both.")
            ->check(CLI::IsMember({"screenshot", "crash"}))
            ->option_text("<kind>");
        Completion::folders(cli.add_option("--save", save, "A folder to write each one to, with its screenshots and crash log.")
            ->option_text("<save>"));
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Told whether --save was given; with it, nothing is printed and saveAll writes the
        // feedback out instead.
        const auto collected = Feedback::read(client, appId, kind, save.has_value());
        if (save) {
            Feedback::saveAll(collected.feedback, *save, appId, client, options);
            return;
        }
        // JSON comes before the table here, and only the text form says there is no feedback.
        if (options.json()) {
            printLine(Format::json(collected.body));
            return;
        }
        if (options.rows()) {
            options.printRows(Feedback::table(collected.feedback));
            return;
        }
        if (collected.feedback.empty()) {
            printLine("No feedback yet.");
            return;
        }
        for (const auto& line : TestFlightText::feedback(collected.feedback, TextStyle::current(), Clock::now()))
            printLine(line);
    }
};

void add(CLI::App& testflight) {
    auto command = std::make_shared<FeedbackList>();
    CLI::App* node = addCommand(testflight, "feedback",
                                "What testers sent from TestFlight: screenshots and crashes, with their notes.", command);
    command->add(*node);
    node->footer("--save writes each to a folder (its note and facts, its screenshots, a crash's log), for reading "
                 "later: Apple's screenshot links expire.");
}

} // namespace morvu::commands::testflight::feedback
