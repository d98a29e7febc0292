/*
 * Lists the app's in-app events with one GET of the app's events path, then prints them one of
 * three ways. Rows mode wins over JSON, and JSON over text. Rows give one table row per event,
 * with schedule times in UTC for other programs. JSON prints the service's raw body with next
 * commands for each event. Text formats the decoded list in the chosen time zone. Only the text
 * output has a line of its own for an empty list.
 */
#include "morvu/Commands/Events/List.h"

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Events/EventNext.h"
#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Events/EventsPaths.h"
#include "MorvuCLI/Events/EventsText.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::commands::events::list {
namespace {

// An absent moment becomes an empty cell rather than a placeholder.
std::string moment(const std::optional<Moment>& when) { return when ? IsoDate::format(*when) : ""; }

// Upper-cases ASCII letters only and joins with ", ": {"se", "no"} gives "SE, NO", and an empty
// list gives "".
std::string countries(const std::vector<std::string>& territories) {
    std::string out;
    for (const auto& code : territories) {
        std::string upper = code;
        for (auto& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += (out.empty() ? "" : ", ") + upper;
    }
    return out;
}

} // namespace

void List::add(CLI::App& cli) {
    time.add(cli);
    target.add(cli);
    options.add(cli);
}

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    // The answer keeps both the decoded list and the raw body; JSON output prints the body, the
    // other outputs use the decoded value.
    const auto answer = client.get<EventList>(EventsPaths::events(appId));
    const auto& events = answer.value.events;

    if (options.rows()) {
        // Moments in UTC whatever --time-zone says: rows are for other programs.
        Table table{{"Name", "State", "Badge", "Priority", "Purpose", "Publishes", "Starts", "Ends", "Countries", "Event ID"}, {}};
        for (const auto& event : events) {
            // When schedule() gives null, all four schedule columns stay empty and the other
            // columns are still filled.
            const EventSchedule* first = event.schedule();
            table.rows.push_back({
                event.name.value_or(""),
                event.state.value_or(""),
                event.badge.value_or(""),
                event.priority.value_or(""),
                event.purpose.value_or(""),
                first ? moment(first->publishStart) : "",
                first ? moment(first->eventStart) : "",
                first ? moment(first->eventEnd) : "",
                first ? countries(first->territories) : "",
                event.eventId,
            });
        }
        options.printRows(table);
        return;
    }

    if (options.json()) {
        std::vector<Next::Commands> each;
        // Each event's next commands are built from that event, the app id and the whole list.
        for (const auto& event : events) each.push_back(NextFor::event(event, appId, &events));
        printLine(Format::json(answer.body, Next({}, "events", std::move(each))));
        return;
    }

    // Checked after JSON, so JSON output for an empty list still prints the body instead of this
    // line.
    if (events.empty()) {
        printLine("No in-app events yet.");
        return;
    }
    // Format::events gets the zone from --time-zone, the terminal style and the current time, and
    // each returned line is printed in turn.
    for (const auto& line : Format::events(answer.value, *time.zone(), TextStyle::current(), Clock::now()))
        printLine(line);
}

// Unlike the other subcommands, list takes its command object in, because the family default
// already holds it.
Subcommand add(CLI::App& events, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(events, "list", "The app's in-app events: where each stands, and when it runs.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::events::list
