#include "morvu/Commands/TestFlight/CrashLog.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/CrashLog.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testflight::crashLog {

// testflight crash-log: one crash's log, printed as Apple keeps it so the shell can save it.
struct CrashLogView : Command {
    std::string feedbackId;
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        cli.add_option("feedback-id", feedbackId, "The crash's ID.")->required();
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = crashLogAnswer(client, appId, feedbackId);
        if (!answer.value.text) throw CrashLog::missing();
        if (options.json()) {
            printLine(Format::json(answer.body, Next{}));
            return;
        }
        // The log alone: no style, no wrapping, no trimming. A log the shell saves keeps its
        // bytes; only on a terminal is what could work it left out.
        printText(CrashLog::printed(*answer.value.text, Console::outputIsTerminal()));
    }
};

void add(CLI::App& testflight) {
    auto command = std::make_shared<CrashLogView>();
    CLI::App* node = addCommand(testflight, "crash-log",
                                "A crash's log, printed: > 0aa1c3e9.crash saves it. Its ID is in morvu testflight "
                                "feedback.",
                                command);
    command->add(*node);
}

} // namespace morvu::commands::testflight::crashLog
