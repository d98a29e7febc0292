/*
 * Implements testers list. It signs in, resolves the app, optionally narrows to one group by name,
 * and fetches the testers together with a map from group ID to name. The output form is then
 * chosen in this order: compact JSON, the testers CSV, a rows table, or styled text. Testers that
 * have no email are kept out of the CSV and only counted in a notice.
 */
#include "morvu/Commands/Testers/List.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/GroupName.h"
#include "MorvuCLI/TestFlight/TesterModels.h"
#include "MorvuCLI/TestFlight/TesterText.h"
#include "MorvuCLI/TestFlight/Testers.h"
#include "MorvuCLI/TestFlight/TestersCsv.h"

namespace morvu::commands::testers::list {

// The names of a tester's groups that the map holds, in the order of its group IDs.
std::vector<std::string> groupNames(const Tester& tester, const std::map<std::string, std::string>& names) {
    // Group IDs absent from the map are skipped; for example, {a, b} with names {a: "Beta"} gives
    // {"Beta"}.
    std::vector<std::string> out;
    for (const auto& id : tester.groupIds)
        if (auto found = names.find(id); found != names.end()) out.push_back(found->second);
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    // For example, {"A", "B"} with ", " gives "A, B"; one part comes back unchanged, and no parts
    // give "".
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(separator) : std::string()) + parts[i];
    return out;
}

void List::add(CLI::App& cli) {
    cli.add_option("--group", group, "Only one group's, by its name.")->option_text("<group>");
    target.add(cli);
    options.add(cli);
}

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    // "all" covers every group. A --group name becomes an ID through the app's groups, so that
    // request is made only when --group is given.
    std::string filter = "all";
    if (group) filter = GroupName::id(*group, testFlightGroups(client, appId));
    const auto everyone = Testers::allTesters(client, appId, filter);
    const auto& testers = everyone.testers;

    if (options.json()) {
        // Only what a person could act on; the service's paging and counts stay behind.
        Json list = Json::array();
        for (const auto& tester : testers) {
            // testerId is always present; the other fields are written only when set, never as
            // null.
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
    // Checked before rows(), so the CSV format never falls through to the table branch.
    if (options.format == TableFormat::csv) {
        std::vector<TestersCSV::Row> rows;
        // Only testers with an email become rows, since a CSV row is keyed by its address.
        for (const auto& tester : testers)
            if (tester.email)
                rows.push_back({tester.firstName, tester.lastName, *tester.email, groupNames(tester, everyone.names)});
        // Whether output is a terminal is passed to printed before the CSV text is taken, so the
        // text may differ between a terminal and a pipe.
        printText(TestersCSV::table(rows).printed(Console::outputIsTerminal()).csv());
        // For example, 12 testers of whom 10 have an email gives a notice counting 2.
        if (testers.size() > rows.size())
            options.say("Left out: " +
                        Format::count(static_cast<std::int64_t>(testers.size() - rows.size()), "tester", "testers") +
                        " from the public link, who have no email.");
        return;
    }
    if (options.rows()) {
        Table table;
        table.header = {"First Name", "Last Name", "Email", "Groups", "State"};
        for (const auto& tester : testers)
            table.rows.push_back({tester.firstName.value_or(""), tester.lastName.value_or(""),
                                  tester.email.value_or(""), joined(groupNames(tester, everyone.names), ", "),
                                  tester.state.value_or("")});
        options.printRows(table);
        return;
    }
    // The notice is printed, then the styled lines, which may be none.
    if (testers.empty()) printLine("No testers yet.");
    for (const auto& line : TestFlightText::testers(testers, everyone.names, TextStyle::current())) printLine(line);
}

// Takes the List from the caller rather than making it, so the same object can serve elsewhere
// too; its options are registered on the new node.
Subcommand add(CLI::App& testers, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(testers, "list", "The app's testers in every group, or one group's, and where each is.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::testers::list
