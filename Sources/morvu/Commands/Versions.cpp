// morvu versions: list an app's App Store versions, make the next one, or delete one never sent
// to App Review. `versions` alone lists.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/ListingFetch.h"
#include "MorvuCLI/Versions/VersionText.h"
#include "MorvuCLI/Versions/VersionBodies.h"
#include "MorvuCLI/Versions/VersionNext.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu {
namespace {

// Help text for create's --platform; Create::run uses ios when the option is left out.
const char* platformHelp = "ios (to start with), macos, tvos or visionos.";

// Builds the app's API path: for example, appId 123 gives "/v1/apps/123", and create appends
// "/versions" to it.
std::string appPath(std::int64_t appId) { return "/v1/apps/" + std::to_string(appId); }

// The listing behind both `versions list` and `versions` used alone.
struct List : Command {
    AppOption app;
    std::optional<BuildPlatform> platform;
    TableOptions output;

    void add(CLI::App& cli) {
        app.add(cli);
        addBuildPlatform(cli, platform, "Only one platform's: ios, macos, tvos or visionos.");
        output.add(cli);
    }

    // Fetches every store version once, then prints exactly one form, checked in this order: JSON,
    // then table rows, then text.
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const auto answer = storeVersions(client, appId);

        // JSON is chosen before the platform filter runs, so --platform has no effect on it.
        if (output.json()) {
            // The service's own answer, every platform, each version with its next commands.
            std::vector<Next::Commands> each;
            for (const auto& version : answer.value.versions) each.push_back(NextFor::version(version, appId));
            printLine(Format::json(answer.body, Next({}, "versions", std::move(each))));
            return;
        }

        // Compares the service's platform string with the wire word of the chosen platform; with
        // no --platform, every version is kept.
        std::vector<StoreVersion> kept;
        for (const auto& version : answer.value.versions)
            if (!platform || version.platform == wireWord(*platform)) kept.push_back(version);

        // Checked before the empty case, so an empty list still goes to printRows instead of
        // printing "No versions yet."; a missing build, release type, date or phase becomes an
        // empty cell.
        if (output.rows()) {
            Table table{{"Platform", "Version", "State", "Build", "Release", "Earliest Release", "Phased", "Version ID"}, {}};
            for (const auto& v : kept) {
                table.rows.push_back({
                    v.platform,
                    v.version,
                    v.state,
                    v.build ? v.build->number.value_or("") : "",
                    v.releaseType.value_or(""),
                    v.earliestReleaseDate ? IsoDate::format(*v.earliestReleaseDate) : "",
                    v.phased ? v.phased->state : "",
                    v.versionId,
                });
            }
            output.printRows(table);
            return;
        }

        if (kept.empty()) {
            printLine("No versions yet.");
            return;
        }
        for (const auto& line : VersionText::versions(kept, TextStyle::current(), Clock::now())) printLine(line);
    }
};

// Makes a new App Store version by sending a POST to the app's versions; the version number is a
// required positional argument.
struct Create : Command {
    std::string version;
    std::optional<BuildPlatform> platform;
    std::optional<std::string> releaseType;
    std::optional<std::string> earliest;
    std::optional<std::string> copyright;
    AppOption app;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("version", version, "Its number, as 1.2.")->required();
        addBuildPlatform(cli, platform, platformHelp);
        addReleaseType(cli, releaseType);
        addEarliest(cli, earliest);
        cli.add_option("--copyright", copyright, "Its copyright line, as 2026 Quillon Works.");
        app.add(cli);
        options.add(cli);
        // An unset releaseType compares unequal to "scheduled", so only an explicit scheduled
        // release without --earliest is refused.
        addValidation(cli, [this] {
            if (releaseType == "scheduled" && !earliest) throw CLI::ValidationError("A scheduled release needs --earliest.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const std::string word = wireWord(platform.value_or(BuildPlatform::ios));

        NewVersion body{word, version, releaseType, std::nullopt, copyright};
        // earliestReleaseDate is filled only when --earliest was given, and IsoDate::parse reads
        // it here in run.
        if (earliest) body.earliestReleaseDate = IsoDate::parse(*earliest);

        // The version goes through Format::shellWord so the suggested follow-up commands carry it
        // as one shell word.
        const std::string quoted = Format::shellWord(version);
        const std::string done = "\u2713 Made " + Format::version(word, version, std::nullopt) +
                                 ", being prepared.\nNext: " + command(app, "release prepare " + quoted, word);
        // The same follow-ups as data, keyed "prepare" and "delete", each tied to this app and
        // this platform word.
        const Next::Commands next{
            {"prepare", Next::command("release prepare " + quoted, appId, word)},
            {"delete", Next::command("versions delete " + quoted, appId, word)},
        };

        Change change;
        change.method = "POST";
        change.path = appPath(appId) + "/versions";
        change.body = body.encode();
        change.done = done;
        change.next = next;
        // ChangeOptions sends the POST; the done text and the next commands travel with the change
        // rather than being printed here.
        options.change(client, change);
    }
};

// Deletes one App Store version found through VersionTargetOptions; validation makes naming a
// version mandatory even though of.version is optional.
struct Delete : Command {
    VersionTargetOptions of;
    ChangeOptions options;

    void add(CLI::App& cli) {
        of.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            if (!of.version) throw CLI::ValidationError("Name the version to delete: morvu versions delete 1.2.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto [appId, version] = of.resolve(client, false);
        // The DELETE targets the resolved version's path, and the done text names that version's
        // platform and number.
        const std::string path = versionPath(appId, version);
        const std::string done = "\u2713 Deleted " + Format::version(version.platform, version.version, std::nullopt) + ".";
        Change change;
        change.method = "DELETE";
        change.path = path;
        change.done = done;
        options.change(client, change);
    }
};

// `versions` named alone lists; named with a subcommand, runs that one. The group's node is
// parsed after its subcommand's, so it decides which of them runs.

void addVersions(CLI::App& root) {
    // Registered as the `versions` node's own command; it receives its subcommands and its
    // fallback only at the end.
    auto group = std::make_shared<CommandGroup>();
    auto list = std::make_shared<List>();
    auto create = std::make_shared<Create>();
    auto remove = std::make_shared<Delete>();

    CLI::App* versions =
        addCommand(root, "versions", "An app's App Store versions: list them, make the next, or delete one never sent to App Review.", group);
    // Allows zero or one subcommand: `versions` alone is accepted, and two subcommands in one call
    // are not.
    versions->require_subcommand(0, 1);
    // The list's options also work on the group itself, without showing in its help.
    list->add(*versions);
    // An empty group name hides an option from CLI11's help; the help flag is skipped so it still
    // shows.
    for (CLI::Option* option : versions->get_options())
        if (option != versions->get_help_ptr()) option->group("");

    CLI::App* listNode = addCommand(*versions, "list", "The app's newest versions on every platform, and where each is.", list);
    // The list's options are bound a second time, now to the list node, writing into the same List
    // fields that the group node fills.
    list->add(*listNode);
    CLI::App* createNode = addCommand(*versions, "create", "Make a new App Store version, ready to prepare.", create);
    createNode->footer("Apple allows one version being prepared per platform: morvu release prepare renames that one instead.");
    create->add(*createNode);
    CLI::App* deleteNode = addCommand(*versions, "delete",
                                      "Delete a version never sent to App Review, its listing's text with it. Can't be "
                                      "undone, so it waits for your approval.",
                                      remove);
    remove->add(*deleteNode);

    // Set last: subcommands made after it would show the group's discussion as their own.
    versions->footer("morvu release prepare makes the version too, with the repo's listing; this is for making one on its own.");

    group->subcommands = {{listNode, list}, {createNode, create}, {deleteNode, remove}};
    // With no subcommand named, the list runs, using any list options given to `versions` itself.
    group->fallback = list;
}

// Pairs addVersions with 18 for FamilyRegistration; nothing in this file calls addVersions
// directly.
const FamilyRegistration versionsRegistration{18, addVersions};

} // namespace
} // namespace morvu
