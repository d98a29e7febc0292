// morvu events: an app's in-app events from end to end. `events` alone lists.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Events/Cancel.h"
#include "morvu/Commands/Events/Card.h"
#include "morvu/Commands/Events/Create.h"
#include "morvu/Commands/Events/Delete.h"
#include "morvu/Commands/Events/Details.h"
#include "morvu/Commands/Events/List.h"
#include "morvu/Commands/Events/Localize.h"
#include "morvu/Commands/Events/Set.h"
#include "morvu/Commands/Events/Submit.h"
#include "morvu/Commands/Events/View.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::events {

// Builds the events family with List as its default, so `events` alone runs a list.
void add(CLI::App& root) {
    // This one List object is handed both to the family, as its default, and to list::add, so
    // `events` and `events list` run the same command with the same options.
    auto list = std::make_shared<list::List>();
    const auto [events, group] = addFamilyWithDefault(
        root, "events",
        "An app's in-app events: list and view them, make one with its dates, give it its languages, card and details "
        "page, submit it, change or delete it.",
        list);
    // Replaces the group's subcommands with these ten, in this order; every add here except
    // list::add makes its own command object.
    group->subcommands = {
        list::add(*events, list), view::add(*events),    create::add(*events), set::add(*events),
        localize::add(*events),   card::add(*events),    details::add(*events), submit::add(*events),
        cancel::add(*events),     remove::add(*events),
    };

    // Set last: subcommands made after it would show the group's discussion as their own.
    events->footer(
        "An event is made as a draft, at once, and so are its languages, card and details page; morvu events view says "
        "what App Review still needs. Name an event by its reference name or Apple's ID. Times are on the 24-hour clock "
        "or with am or pm (2026-11-20 16:00, 2026-11-20 4pm), in your Mac's time zone unless --time-zone names another, "
        "and reach Apple as exact moments: the event starts at that moment everywhere, 16:00 in Stockholm being 15:00 in "
        "London. An event lasts 15 minutes to 31 days, and the App Store promotes it up to 14 days before it starts "
        "(--promote-from). Sending one to App Review alone, changing one App Review approved and deleting one wait for "
        "your approval in the morvu app.");
}

} // namespace morvu::commands::events
