/*
 * Sets a build's What to Test text in one language. The text comes either from the positional
 * argument or from a file given with --file, and exactly one of the two is required, checked at
 * parse time. run reads and checks the text, resolves the build, takes the language from --locale
 * or else the app's primary locale, and sends a PUT of the locale and text through options.change,
 * with a confirmation naming the build and language.
 */
#include "morvu/Commands/Builds/TestNotes.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::builds::testNotes {

struct TestNotes : Command {
    BuildTargetOptions target;
    std::optional<std::string> text;
    std::optional<std::string> file;
    std::optional<std::string> locale;
    ChangeOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        cli.add_option("text", text, "What to test; --file reads it from a file instead.");
        Completion::files(cli.add_option("--file", file, "A file with what to test.")->option_text("<file>"));
        cli.add_option("--locale", locale,
                       "Apple's code for its language (en-US). The app's primary language when left out.")
            ->option_text("<code>");
        options.add(cli);
        addValidation(cli, [this] {
            // Equal presence means both or neither: text together with --file is refused, and so
            // is a run with no text at all.
            if (text.has_value() == file.has_value())
                throw CLI::ValidationError("Give the text, or --file, but not both.");
        });
    }

    void run() override {
        std::string notes;
        // Text from the command line is taken as given; only the contents of a file are checked
        // for UTF-8.
        if (text) {
            notes = *text;
        } else {
            // The validation guarantees file is set whenever text isn't, so it is dereferenced
            // here without a test.
            notes = Files::readUserText(*file, *file);
            if (!Unicode::isValidUtf8(notes))
                throw CLIError(CLIError::Kind::failed, *file + " isn't UTF-8 text.");
        }
        // The file is read and checked before signing in, so a missing or non-UTF-8 file fails
        // without any service call.
        const auto client = Client::signedIn();
        const auto resolved = target.resolve(client);
        const auto& build = resolved.build;
        // An explicit --locale wins over the primary locale; with neither, the next line refuses
        // as a usage error that asks for --locale.
        const auto language = locale ? locale : resolved.list.primaryLocale;
        if (!language) throw CLIError(CLIError::Kind::usage, "Name its language with --locale (en-US).");

        Change change;
        change.method = "PUT";
        change.path = TestFlightPaths::whatToTest(resolved.appId, build.buildId);
        // The text goes through BuildActions::whatToTest before it is sent, while the locale goes
        // as given.
        change.body = Body{{"locale", *language}, {"text", BuildActions::whatToTest(notes)}};
        change.done = "\u2713 Set What to Test for " +
                      TestFlightText::version(build.platform, build.version, build.number, TextStyle::current()) +
                      ", in " + Unicode::onOneLine(*language) + ".";
        options.change(client, change);
    }
};

void add(CLI::App& builds) {
    auto command = std::make_shared<TestNotes>();
    CLI::App* node = addCommand(builds, "test-notes",
                                "A build's What to Test, what TestFlight shows its testers, in one language.", command);
    command->add(*node);
}

} // namespace morvu::commands::builds::testNotes
