// morvu testers: an app's TestFlight testers, named by their email addresses. `testers` alone
// lists them; invite adds them to external groups in requests of at most 50 addresses; remove and
// reinvite send every address in one change. The CSV that the list writes is the one invite reads.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/GroupName.h"
#include "MorvuCLI/TestFlight/Invites.h"
#include "MorvuCLI/TestFlight/TesterModels.h"
#include "MorvuCLI/TestFlight/TesterText.h"
#include "MorvuCLI/TestFlight/Testers.h"
#include "MorvuCLI/TestFlight/TestersCsv.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace testersFamily {

// The testers a command acts on: addresses typed after it, a testers CSV, or both.
struct Emails {
    // Addresses typed as positional arguments; this may be empty when --csv is given.
    std::vector<std::string> emails;
    std::optional<std::string> csv;

    void add(CLI::App& cli) {
        cli.add_option("emails", emails, "Their email addresses.");
        cli.add_option("--csv", csv, "A CSV of testers: first name, last name, email, groups.")->option_text("<csv>");
        // The check fails only when both sources are missing; giving addresses and a CSV together
        // passes, and both go on to Testers.
        addValidation(cli, [this] {
            if (emails.empty() && !csv) throw CLI::ValidationError("Give their email addresses, or --csv.");
        });
    }

    // Both sources and the optional names pass unchanged to Testers::rows, which decides how typed
    // addresses and CSV rows combine.
    std::vector<TestersCSV::Row> rows(const std::optional<std::string>& firstName,
                                      const std::optional<std::string>& lastName) const {
        return Testers::rows(emails, csv, firstName, lastName);
    }
    // The flat address list, for commands that need neither names nor groups.
    std::vector<std::string> all() const { return Testers::all(emails, csv); }
};

// The names of a tester's groups that the map holds, in the order of its group IDs.
std::vector<std::string> groupNames(const Tester& tester, const std::map<std::string, std::string>& names) {
    // Group IDs that the map lacks are skipped. For example, groupIds {a, b} with names {a:
    // "Beta"} gives {"Beta"}.
    std::vector<std::string> out;
    for (const auto& id : tester.groupIds)
        if (auto found = names.find(id); found != names.end()) out.push_back(found->second);
    return out;
}

// For example, {"A", "B", "C"} with ", " gives "A, B, C"; one part comes back with no separator,
// and an empty list gives "".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(separator) : std::string()) + parts[i];
    return out;
}

// One app's testers, printed as compact JSON, a testers CSV, a table, or styled text, tried in
// that order.
struct List : Command {
    std::optional<std::string> group;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        cli.add_option("--group", group, "Only one group's, by its name.")->option_text("<group>");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // "all" asks for every group. A --group name is turned into its ID through the app's
        // TestFlight groups, so that lookup request is made only when --group is given.
        std::string filter = "all";
        if (group) filter = GroupName::id(*group, testFlightGroups(client, appId));
        const auto everyone = Testers::allTesters(client, appId, filter);
        const auto& testers = everyone.testers;

        if (options.json()) {
            // Only what a person could act on; the service's paging and counts stay behind.
            Json list = Json::array();
            for (const auto& tester : testers) {
                // testerId is always written; the other four fields only when present, so absent
                // values are left out rather than written as null.
                Json one{{"testerId", tester.testerId}};
                if (tester.firstName) one["firstName"] = *tester.firstName;
                if (tester.lastName) one["lastName"] = *tester.lastName;
                if (tester.email) one["email"] = *tester.email;
                if (tester.state) one["state"] = *tester.state;
                list.push_back(std::move(one));
            }
            printLine(Format::json(JsonText::compact(Json{{"testers", std::move(list)}})));
            return;
        }
        // Checked after JSON and before rows(), so the CSV format never reaches the table branch.
        if (options.format == TableFormat::csv) {
            std::vector<TestersCSV::Row> rows;
            // A tester without an email can't become a CSV row, because the row is keyed by
            // address; such testers are counted in the notice below instead.
            for (const auto& tester : testers)
                if (tester.email)
                    rows.push_back({tester.firstName, tester.lastName, *tester.email, groupNames(tester, everyone.names)});
            printText(TestersCSV::write(rows));
            // For example, 12 testers of whom 10 have an email gives a notice counting 2 testers.
            if (testers.size() > rows.size())
                options.say("Left out: " +
                            Format::count(static_cast<std::int64_t>(testers.size() - rows.size()), "tester", "testers") +
                            " from the public link, who have no email.");
            return;
        }
        if (options.rows()) {
            Table table;
            table.header = {"First Name", "Last Name", "Email", "Groups", "State"};
            // Missing fields become empty cells, so every row keeps the five header columns.
            for (const auto& tester : testers)
                table.rows.push_back({tester.firstName.value_or(""), tester.lastName.value_or(""),
                                      tester.email.value_or(""), joined(groupNames(tester, everyone.names), ", "),
                                      tester.state.value_or("")});
            options.printRows(table);
            return;
        }
        // The notice comes first; the styled lines that follow may be none.
        if (testers.empty()) printLine("No testers yet.");
        for (const auto& line : TestFlightText::testers(testers, everyone.names, TextStyle::current())) printLine(line);
    }
};

// Puts testers into external groups in the batches built by inviteBatches, sending one POST change
// per batch.
struct Invite : Command {
    Emails testers;
    std::vector<std::string> groups;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        testers.add(cli);
        // allow_extra_args(false) makes each --group take one name, so a following positional
        // address isn't swallowed as another group.
        cli.add_option("--group", groups, "An external group, by its name. Repeat for several; a CSV row's groups win over these.")
            ->option_text("<group>")
            ->allow_extra_args(false);
        cli.add_option("--first-name", firstName, "First name, for one new to your team.")->option_text("<first-name>");
        cli.add_option("--last-name", lastName, "Last name, for one new to your team.")->option_text("<last-name>");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        // The file is read first, so a bad CSV fails without a request; every row is placed
        // before the first invite goes out.
        const auto rows = testers.rows(firstName, lastName);
        const auto appId = target.resolve(client);
        // The groups are fetched once, and every row's groups are resolved against them before any
        // POST is sent.
        const auto batches = inviteBatches(rows, groups, testFlightGroups(client, appId));
        for (const auto& batch : batches) {
            Change change;
            change.method = "POST";
            change.path = TestFlightPaths::invite(appId);
            change.body = batch.body();
            change.done = TestFlightText::invited(batch.emails(), batch.groupNames);
            const auto answer = options.change(client, change);
            // With JSON output, a dry run or an answer that is only a plan, the body isn't
            // decoded, so no refusals are reported for that batch.
            if (options.json() || options.dryRun || answer.value.plan) continue;
            std::optional<Applied<Invited>> applied;
            // An answer that doesn't decode only skips refusal reporting for this batch; the later
            // batches are still sent.
            try {
                applied = Client::decode<Applied<Invited>>(answer.body);
            } catch (const DecodeError&) {
                continue;
            } catch (const Json::exception&) {
                continue;
            }
            // Both the result and its refused list are optional; each refusal is reported on its
            // own through say.
            if (applied->result && applied->result->refused)
                for (const auto& refusal : *applied->result->refused) options.say(TestFlightText::refused(refusal));
        }
    }
};

// remove and reinvite: every address in one change, worded from the addresses alone.
struct AddressChange : Command {
    Emails testers;
    AppOption target;
    ChangeOptions options;
    // Set true only for the remove node in addTesters; false sends invites again.
    bool removes = false;

    void add(CLI::App& cli) {
        testers.add(cli);
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        // The file is read before the app is resolved, so a bad CSV fails without a request.
        const auto emails = testers.all();
        const auto appId = target.resolve(client);
        Change change;
        change.method = "POST";
        change.path = removes ? TestFlightPaths::removeTesters(appId) : TestFlightPaths::reinvite(appId);
        // Every address goes into one body, with none of invite's batching.
        change.body = Json{{"emails", emails}};
        change.done = removes ? TestFlightText::removed(emails, TextStyle::current()) : TestFlightText::invitedAgain(emails);
        // The answer is not used; the message comes from change.done.
        options.change(client, change);
    }
};

// Builds the testers family: a CommandGroup that runs one of four subcommands, or list when none
// is given.
void addTesters(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    auto list = std::make_shared<List>();
    auto invite = std::make_shared<Invite>();
    auto remove = std::make_shared<AddressChange>();
    // The two AddressChange objects differ only in this flag.
    remove->removes = true;
    auto reinvite = std::make_shared<AddressChange>();

    CLI::App* testers =
        addCommand(root, "testers", "An app's TestFlight testers, by email: list, invite, remove, invite again, and as a CSV.", group);
    // Zero or one subcommand is accepted, so `testers` alone is valid.
    testers->require_subcommand(0, 1);
    // The list's options also work on the family itself, without showing in its help.
    list->add(*testers);
    for (CLI::Option* option : testers->get_options())
        if (option != testers->get_help_ptr()) option->group("");

    CLI::App* listNode = addCommand(*testers, "list", "The app's testers in every group, or one group's, and where each is.", list);
    // The same List object gets its options a second time on its own node, so it receives values
    // through either path.
    list->add(*listNode);
    CLI::App* inviteNode =
        addCommand(*testers, "invite", "Invite testers by email into external groups; Apple emails each the invite.", invite);
    invite->add(*inviteNode);
    inviteNode->footer("Hide My Email addresses can't get TestFlight's invites, so they're refused. 50 addresses a day per app.");
    CLI::App* removeNode = addCommand(*testers, "remove",
                                      "Take testers out of this app's TestFlight, every group of it; their testing of "
                                      "your other apps stays. Waits for your approval.",
                                      remove);
    remove->add(*removeNode);
    CLI::App* reinviteNode =
        addCommand(*testers, "reinvite", "Have Apple email testers who haven't accepted their invite again.", reinvite);
    reinvite->add(*reinviteNode);

    // Set last: subcommands made after it would show the family's discussion as their own.
    testers->footer("morvu testers --output csv writes the CSV invite --csv reads: four columns, first name, last name, "
                    "email, and groups separated by ;. Inviting adds new testers to external groups, 50 addresses a day "
                    "per app; removing can't be undone, so it waits for your approval in the morvu app.");

    // Pairs each node with its command, so the group can run the one that was chosen.
    group->subcommands = {{listNode, list}, {inviteNode, invite}, {removeNode, remove}, {reinviteNode, reinvite}};
    // The fallback is the same List whose options sit on the family node, so the options given to
    // `testers` alone reach it.
    group->fallback = list;
}

const FamilyRegistration testersRegistration{16, addTesters};

} // namespace testersFamily
} // namespace morvu
