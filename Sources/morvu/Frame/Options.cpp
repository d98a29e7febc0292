/*
 * Declares the shared options and turns their words into values and back. Fixed value sets go
 * through caseless transforms that map any letter case to an enum, and wireWord turns those enums
 * back into the service's words. The output groups pair --output with a hidden --json flag.
 * TableOptions checks after parsing that the two agree, and its rows, printRows and again all read
 * the same two fields, so the chosen format is printed and repeated the same way.
 */
#include "morvu/Frame/Options.h"

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Versions/VersionBodies.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/ValueWords.h"

namespace morvu {
namespace {

// The words in any letter case; the refusal names `named`.
template <class E>
CLI::Validator caseless(const std::vector<std::pair<std::string, E>>& words, std::vector<std::string> named) {
    // The refusal lists `named` rather than every accepted word, so an alias such as markdown is
    // accepted without being offered.
    return valueWords(words, LetterCase::any, std::move(named));
}

const char* appHelp = "The app: its App Store ID, bundle ID or name. The repo's linked app when left out.";

// One spelling of the platform option for every command that takes it.
const char* platformNames = "-p,--platform";

} // namespace

const char* const platformHelp = "ios (to start with), macos, tvos or visionos.";
const char* const listPlatformHelp = "Only one platform's: ios, macos, tvos or visionos.";
const char* const buildPlatformHelp = "ios, macos, tvos or visionos, where a number is on several.";

const char* wireWord(TableFormat format) {
    switch (format) {
    case TableFormat::json: return "json";
    case TableFormat::csv: return "csv";
    case TableFormat::md: return "md";
    }
    // Past the switch only when the value matches none of the three cases.
    return "";
}

const char* wireWord(OnOff value) { return value == OnOff::on ? "on" : "off"; }

// Any value other than ios gives macos; Platform has just those two cases.
const char* wireWord(Platform platform) { return platform == Platform::ios ? "ios" : "macos"; }

const char* wireWord(BuildPlatform platform) {
    switch (platform) {
    case BuildPlatform::ios: return "ios";
    case BuildPlatform::macos: return "macos";
    case BuildPlatform::tvos: return "tvos";
    case BuildPlatform::visionos: return "visionos";
    }
    return "";
}

// With --platform left out, chosenPlatform({}) gives "ios".
std::string chosenPlatform(const std::optional<BuildPlatform>& platform) {
    return wireWord(platform.value_or(BuildPlatform::ios));
}

// The help text is built now, so only a default already captured when this runs shows; with an
// empty default string no "=" part is added.
CLI::Option* valueNamed(CLI::Option* option, const std::string& word) {
    const std::string& byDefault = option->get_default_str();
    return option->option_text("<" + word + ">" + (byDefault.empty() ? "" : "=" + byDefault));
}

void addOnOff(CLI::App& app, const std::string& name, std::optional<OnOff>& into, const std::string& help) {
    app.add_option(name, into, help)
        ->transform(caseless<OnOff>({{"on", OnOff::on}, {"off", OnOff::off}}, {"on", "off"}))
        ->option_text("on|off");
}

void addPlatform(CLI::App& app, std::optional<Platform>& into, const std::string& help) {
    app.add_option(platformNames, into, help)
        ->transform(caseless<Platform>({{"ios", Platform::ios}, {"macos", Platform::macos}}, {"ios", "macos"}))
        ->option_text("ios|macos");
}

void addBuildPlatform(CLI::App& app, std::optional<BuildPlatform>& into, const std::string& help) {
    app.add_option(platformNames, into, help)
        ->transform(caseless<BuildPlatform>({{"ios", BuildPlatform::ios},
                                             {"macos", BuildPlatform::macos},
                                             {"tvos", BuildPlatform::tvos},
                                             {"visionos", BuildPlatform::visionos}},
                                            {"ios", "macos", "tvos", "visionos"}))
        ->option_text("ios|macos|tvos|visionos");
}

void addReleaseType(CLI::App& app, std::optional<std::string>& into) {
    app.add_option("--release-type", into, "manual, afterapproval or scheduled (with --earliest).")
        ->transform(CLI::Validator(
            [](std::string& text) -> std::string {
                // The service's word replaces the typed text, so `into` holds the canonical word
                // rather than what the user typed.
                auto word = ReleaseType::parse(text);
                if (!word) return "manual, afterapproval or scheduled, not " + text;
                text = *word;
                return {};
            },
            // No description: the help shows the words where the option is declared, and the
            // completion scripts read them there.
            ""))
        ->option_text("manual|afterapproval|scheduled");
}

void addEarliest(CLI::App& app, std::optional<std::string>& into) {
    auto* option = app.add_option("--earliest", into, "A scheduled release's earliest moment, as 2026-11-02T09:00:00Z.")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Only tests IsoDate::parse and leaves the text untouched, so `into` keeps the
                // moment exactly as typed.
                return IsoDate::parse(text) ? std::string() : "a moment as 2026-11-02T09:00:00Z, not " + text;
            },
            ""));
    valueNamed(option, "earliest");
}

void GlobalOptions::add(CLI::App& app) {
    app.add_option("-o,--output", format,
                   "json for morvu's answer as JSON, for scripts and agents (--json for short). For people when left out.")
        ->transform(caseless<AnswerFormat>({{"json", AnswerFormat::json}}, {"json"}))
        ->option_text("<format>");
    // The completion words are given here, apart from the transform's word list.
    Completion::words(app.get_option("--output"), {"json"});
    // Hidden from the help by the empty group; json() treats it the same as --output json.
    app.add_flag("--json", jsonShort)->group("");
}

void TableOptions::add(CLI::App& app) {
    app.add_option("-o,--output", format,
                   "json for morvu's answer as JSON, for scripts and agents (--json for short); csv for a spreadsheet "
                   "(> file.csv saves it); md for a Markdown table. For people when left out.")
        ->transform(caseless<TableFormat>({{"json", TableFormat::json},
                                           {"csv", TableFormat::csv},
                                           {"md", TableFormat::md},
                                           {"markdown", TableFormat::md}},
                                          {"json", "csv", "md"}))
        ->option_text("<format>");
    Completion::words(app.get_option("--output"), {"json", "csv", "md"});
    app.add_flag("--json", jsonShort)->group("");
    // The lambda captures `this`, so these TableOptions must outlive the parsing of `app`.
    addValidation(app, [this] { validate(); });
}

void TableOptions::validate() const {
    // --json with --output json is allowed, since both mean the same; only csv or md clash.
    if (jsonShort && (format == TableFormat::csv || format == TableFormat::md))
        throw CLI::ValidationError("--json is --output json: one or the other.");
}

// With --json set this is false even if --output csv was also given, a pair validate refuses
// anyway.
bool TableOptions::rows() const { return !jsonShort && (format == TableFormat::csv || format == TableFormat::md); }

void TableOptions::printRows(const Table& table) const {
    const Table printed = table.printed(Console::outputIsTerminal());
    // Every case but md without --json prints CSV, including a json format or none.
    if (!jsonShort && format == TableFormat::md)
        printText(printed.markdown());
    else
        printText(printed.csv());
}

// Example: --json gives " --json", --output csv gives " --output csv", nothing gives ""; the
// leading space lets the text be appended straight to a command.
std::string TableOptions::again() const {
    if (jsonShort || format == TableFormat::json) return " --json";
    if (format == TableFormat::csv) return " --output csv";
    if (format == TableFormat::md) return " --output md";
    return "";
}

void ChangeOptions::add(CLI::App& app) {
    // The --output and --json options come from the embedded GlobalOptions, which is why json()
    // defers to it.
    output.add(app);
    app.add_flag("-n,--dry-run", dryRun, "Say what it would do, and whether it would wait for approval, changing nothing.");
}

void YesOption::add(CLI::App& app) {
    app.add_flag("-y,--yes", yes,
                 "Send it without asking. Otherwise what it changes is shown and asked about first, and without a "
                 "terminal to ask at (an agent, CI) nothing's sent.");
}

// Named with -a or --app; `app` stays empty when left out, and the help says the repo's linked app
// is used then.
void AppOption::add(CLI::App& cli) { cli.add_option("-a,--app", app, appHelp)->option_text("<app>"); }

// The same app as a positional argument, sharing appHelp with --app.
void AppTarget::add(CLI::App& cli) { cli.add_option("app", app, appHelp); }

} // namespace morvu
