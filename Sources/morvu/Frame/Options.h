#pragma once
// The option groups most commands share. A command embeds a group as a member and calls its
// `add` while declaring its options; the parser lists the group's options as the command's own.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>
#include <string>

#include "MorvuCLI/Service/ApprovalLine.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"

namespace CLI {
class App;
class Option;
}

namespace morvu {

struct Table;

// Values from fixed sets are accepted in any letter case.
enum class AnswerFormat { json };
enum class TableFormat { json, csv, md };
enum class OnOff { on, off };
enum class Platform { ios, macos };
enum class BuildPlatform { ios, macos, tvos, visionos };

const char* wireWord(TableFormat format);
const char* wireWord(OnOff value);
const char* wireWord(Platform platform);
const char* wireWord(BuildPlatform platform);

// The service's word for the one platform a command works on: iOS when --platform was left out.
std::string chosenPlatform(const std::optional<BuildPlatform>& platform);

// Names the option's value `<word>` in the help, followed by its default where the option captured
// one, as the parser shows a default (`--every <every>=1`).
CLI::Option* valueNamed(CLI::Option* option, const std::string& word);

// Declares a case-insensitive option over one of the value sets.
void addOnOff(CLI::App& app, const std::string& name, std::optional<OnOff>& into, const std::string& help);
// `-p` or `--platform`.
void addPlatform(CLI::App& app, std::optional<Platform>& into, const std::string& help);
void addBuildPlatform(CLI::App& app, std::optional<BuildPlatform>& into, const std::string& help);

// The help of --platform where it chooses the one platform a command works on, iOS when left out;
// where it narrows a listing to one platform; and where it tells apart builds of one number.
extern const char* const platformHelp;
extern const char* const listPlatformHelp;
extern const char* const buildPlatformHelp;

// `--release-type`: manual, afterapproval or scheduled in any letter case and with any "-", kept as
// the service's word; and `--earliest`: an ISO 8601 moment with its zone, kept as typed.
void addReleaseType(CLI::App& app, std::optional<std::string>& into);
void addEarliest(CLI::App& app, std::optional<std::string>& into);

// `--output json` or `--json`.
struct GlobalOptions : Output {
    std::optional<AnswerFormat> format;
    bool jsonShort = false;

    void add(CLI::App& app);
    bool json() const override { return jsonShort || format.has_value(); }
};

// `--output` json, csv or md, or `--json`: for listings.
struct TableOptions : Output {
    std::optional<TableFormat> format;
    bool jsonShort = false;

    void add(CLI::App& app);
    // Refuses `--json` together with `--output csv` or `md`; the parser reports it (exit 2).
    void validate() const;
    bool json() const override { return jsonShort || format == TableFormat::json; }
    bool quiet() const override { return jsonShort || format.has_value(); }
    // Whether the answer is printed as CSV or Markdown rows.
    bool rows() const;
    // The table as CSV or Markdown on standard output: as sent when redirected, without the
    // cells' control characters (line feeds and tabs kept) on a terminal (Table::printed).
    void printRows(const Table& table) const;
    // The output choice as command-line text, to repeat it in a suggested command.
    std::string again() const;
};

// One change to send through `ChangeOptions::change`.
struct Change {
    std::string method;             // "POST", "PUT", "PATCH" or "DELETE"
    std::string path;
    Query query;
    std::optional<Body> body;
    std::string done;               // the done line for people when the change went through
    bool wait = true;               // wait for approval in the morvu app
    std::string left = ApprovalLine::stillWaiting(); // done line while it still waits
    bool last = true;               // this change is the command's final answer
    bool showsPlan = true;          // show what the change does above the waiting line
    bool all = false;               // list every storefront in the plan lines
    std::map<std::string, std::string> next; // follow-up commands for the JSON answer
};

// The output options plus `--dry-run`, and the wording of every change: what it will do, the
// wait for approval, the dry-run report and the final answer.
struct ChangeOptions : Output {
    GlobalOptions output;
    bool dryRun = false;

    void add(CLI::App& app);
    bool json() const override { return output.json(); }

    // Sends the change and says how it went. An answer holding a plan already decided other than
    // "applied" fails as the wait would have, with nothing said.
    Response<ChangeAnswer> change(const Client& client, const Change& change) const;

    // Says what a change does, the plan lines of its details (their texts without control
    // characters).
    void sayPlan(const std::optional<JobDetails>& details, bool all) const;
    // A dry run's report: its plan lines, then its answer or the dry-run line.
    void saidDryRun(const Response<ChangeAnswer>& answer, bool all) const;

private:
    void sayLines(const std::vector<std::string>& lines) const;
};

// `--yes`: send without asking.
struct YesOption {
    bool yes = false;
    void add(CLI::App& app);
};

// `--app`: the app by App Store ID, bundle ID or name.
struct AppOption {
    std::optional<std::string> app;
    void add(CLI::App& app);
    // The App Store ID the user means: as typed, from the repository's link file found from the
    // current folder, or matched against the apps the sign-in covers.
    std::int64_t resolve(const Client& client) const;
};

// The app as a positional argument.
struct AppTarget {
    std::optional<std::string> app;
    void add(CLI::App& app);
    std::int64_t resolve(const Client& client) const;
};

} // namespace morvu
