#include "morvu/Frame/Root.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/UpdateNoticeConsole.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/KoalaArt.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Signals.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Integers.h"
#include "morvu/Frame/SwitchValues.h"

namespace morvu {
namespace {

const char* abstract = "morvu from the terminal: your apps, with the App Store Connect key morvu already holds.";
const char* discussion = "Sign in once with morvu login, approved in the morvu app. Run morvu link in an app's repo, "
                         "and commands about an app use it from then on.";

// The four command words that moved under `kit`.
const std::map<std::string, std::string>& moved() {
    static const std::map<std::string, std::string> words{
        {"flags", "flags"},
        {"experiments", "experiments"},
        {"update-prompts", "update-prompts"},
        {"whatsnew", "whats-new"},
    };
    return words;
}

// After the command, a newer release may be announced; never changes the exit status.
void awaitUpdateNotice() {
    UpdateNotice::show();
}

// The deepest command the parse went into.
CLI::App* deepest(CLI::App& root) {
    CLI::App* current = &root;
    while (true) {
        auto chosen = current->get_subcommands();
        if (chosen.empty()) return current;
        current = chosen.front();
    }
}

void declareRoot(CLI::App& app, std::string& completionShell) {
    app.description(abstract);
    app.footer(std::string(discussion) + "\n\n" + CLIError::help());
    app.set_version_flag("--version", std::string(CLI::version), "Show the version.");
    app.set_help_flag("-h,--help", "Show help information.");
    app.require_subcommand(0, 1);
    // The parser's own, as help and --version are: left out of the help, like them not a family.
    app.add_option("--generate-completion-script", completionShell, "The completion script for bash, zsh or fish.")
        ->check(CLI::IsMember(Completion::shellWords()))
        ->group("");
    addFamilies(app);
    Integers::readAsTyped(app);
}

// `morvu` named alone: the logo on a terminal, then the help.
void runRoot(CLI::App& app) {
    if (isatty(STDOUT_FILENO)) {
        bool truecolor = KoalaArt::supportsTruecolor();
        printLine(KoalaArt::terminal(truecolor));
        printText("\n" + KoalaArt::wordmark(truecolor) + " " + std::string(CLI::version) + "\n\n");
    }
    printText(app.help());
}

int failWith(const std::string& message, int status) {
    Spinner::writing([&] {
        // Messages name files, apps and answers from outside: one filter for every error line.
        std::string line = TextStyle::forTerminal(TextStyle::shown(message));
        if (line.empty() || line.back() != '\n') line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    });
    awaitUpdateNotice();
    return status;
}

// Every value typed on the command line goes into JSON bodies, paths and files as UTF-8 text:
// bytes that aren't are a usage error, named before anything is sent.
void refuseBytesThatArentText(CLI::App& root) {
    for (CLI::App* app = &root; app != nullptr;) {
        for (const CLI::Option* option : app->get_options()) {
            for (const auto& value : option->results()) {
                if (Unicode::isValidUtf8(value)) continue;
                if (option->nonpositional())
                    throw CLI::ValidationError("The value of " + option->get_name() + " isn't UTF-8 text.");
                throw CLI::ValidationError("The argument <" + option->get_name() + "> isn't UTF-8 text.");
            }
        }
        auto chosen = app->get_subcommands();
        app = chosen.empty() ? nullptr : chosen.front();
    }
}

// A run whose answer didn't reach standard output whole failed, whatever it did besides: a
// script must not take a cut file for the report.
int finished(int status) {
    int error = finishOutput();
    if (error == 0 || status != 0) return status;
    return failWith("Couldn't write the output: " + std::string(std::strerror(error)) + ".", 1);
}

// The words the first command that was left with some didn't expect, as typed; the parser checks
// the commands in this order.
std::optional<std::vector<std::string>> unexpectedWords(CLI::App& app) {
    if (app.remaining_size() > 0 && !app.get_allow_extras() && !app.get_prefix_command()) return app.remaining(false);
    for (CLI::App* sub : app.get_subcommands([](CLI::App* command) { return command->count() > 0; }))
        if (auto words = unexpectedWords(*sub)) return words;
    return std::nullopt;
}

// The parser's refusal of words it didn't expect names them last first: it reverses the list it
// is given, taking it for its own reversed input. Given them reversed, it names them as typed.
CLI::ExtrasError inTypedOrder(CLI::App& app, const CLI::ExtrasError& error) {
    if (auto words = unexpectedWords(app)) return CLI::ExtrasError(std::vector<std::string>(words->rbegin(), words->rend()));
    return error;
}

// The words to parse, and for each whether it was typed as "--name=value".
struct Words {
    std::vector<std::string> list;
    std::vector<bool> withValue;

    void add(std::string word, bool valued) {
        list.push_back(std::move(word));
        withValue.push_back(valued);
    }
};

// `--search=` (as a shell passes --search='') gives the option the empty text. The parser would
// take the argument after it for the value instead, so the empty value becomes an argument of its
// own. Nothing after "--" is touched. A word typed with "=" is marked, for the check of switches.
Words withEmptyValues(const std::vector<std::string>& args) {
    Words out;
    out.list.reserve(args.size());
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--") {
            for (; k < args.size(); ++k) out.add(args[k], false);
            break;
        }
        const bool valued = word.size() > 2 && word.starts_with("--") && word.find('=') != std::string::npos;
        if (valued && word.size() > 3 && word.find('=') == word.size() - 1) {
            out.add(word.substr(0, word.size() - 1), true);
            out.add("", false);
        } else {
            out.add(word, valued);
        }
    }
    return out;
}

// The process's arguments as `Morvu::arguments` gives them, with the marks of values typed after "=".
Words prepared(const std::vector<std::string>& processArgs) {
    std::vector<std::string> args = processArgs;
    size_t i = (!args.empty() && args[0] == "help") ? 1 : 0;
    if (args.size() == 1 && args[0] == "help") return withEmptyValues(args);
    if (i < args.size()) {
        auto found = moved().find(args[i]);
        if (found != moved().end()) {
            Console::error("morvu " + args[i] + " is now morvu kit " + found->second + ".");
            args[i] = "kit";
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, found->second);
        }
    }
    if (i + 1 < args.size() && args[i] == "prices" && args[i + 1] == "ppp") args[i + 1] = "daroro";
    return withEmptyValues(args);
}

} // namespace

std::vector<std::string> Morvu::arguments(const std::vector<std::string>& processArgs) {
    return prepared(processArgs).list;
}

int Morvu::main(int argc, char** argv) {
    // A closed pipe on standard output is not an error worth dying for.
    std::signal(SIGPIPE, SIG_IGN);
    Signals::install();
    Spinner::enabled = Console::spins();
    TextStyle::current().on = Console::styles();

    Words words = prepared(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // `help X Y` asks for the help of `X Y`.
    if (!words.list.empty() && words.list[0] == "help") {
        words.list.erase(words.list.begin());
        words.withValue.erase(words.withValue.begin());
        words.add("--help", false);
    }
    const std::vector<std::string>& args = words.list;

    CLI::App app;
    app.name("morvu");
    std::string completionShell;
    declareRoot(app, completionShell);
    SwitchValues switchValues(app);

    try {
        try {
            std::vector<std::string> reversed(args.rbegin(), args.rend());
            switchValues.expect(reversed.size());
            app.parse(reversed);
        } catch (const CLI::ParseError&) {
            // A switch given a value is named first: it is what went wrong where the value was
            // taken for an argument of its own ("--dry-run=" leaves an empty one), and help or
            // the version must not be printed for it either.
            switchValues.check(args, words.withValue);
            throw;
        }
        switchValues.check(args, words.withValue);
        refuseBytesThatArentText(app);
    } catch (const CLI::ExtrasError& e) {
        return failWith(CLI::FailureMessage::simple(&app, inTypedOrder(app, e)), 2);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            // Help and the version go through the one writer of standard output, which notes a
            // failed write.
            std::ostringstream text;
            app.exit(e, text, text);
            printText(text.str());
            return finished(0);
        }
        return failWith(CLI::FailureMessage::simple(&app, e), 2);
    }

    // Like the help, the script is the parser's answer: no command runs, and no update notice.
    if (auto shell = Completion::shell(completionShell)) {
        printText(Completion::script(app, *shell));
        return finished(0);
    }

    try {
        if (Command* command = chosenCommand()) {
            command->run();
        } else if (deepest(app) != &app) {
            // A group named alone: the help `--help` prints, asked of the root so that its usage
            // line carries the whole command path ("morvu assets screenshots"), not the last word.
            printText(app.help());
        } else {
            runRoot(app);
        }
    } catch (const CLIError& e) {
        if (e.kind() == CLIError::Kind::outdated) {
            Console::error(e.description());
            return e.exitCode();
        }
        return failWith(e.description(), e.exitCode());
    } catch (const std::filesystem::filesystem_error& e) {
        // The library's own wording ("filesystem error: …") is not for people.
        std::string message = "Couldn't use " + e.path1().string() + ": " + e.code().message() + ".";
        return failWith(message, 1);
    } catch (const nlohmann::json::exception& e) {
        // Every value is checked on its way in; this is the last guard, in words of our own.
        return failWith(e.id == 316 ? "A text isn't UTF-8, so it couldn't be sent." : "morvu couldn't handle a JSON value.", 1);
    } catch (const std::exception& e) {
        return failWith(e.what(), 1);
    }
    if (int status = finished(0); status != 0) return status;
    awaitUpdateNotice();
    return 0;
}

} // namespace morvu
