// morvu testers: an app's TestFlight testers, named by their email addresses. `testers` alone
// lists them; invite adds them to external groups in requests of at most 50 addresses; remove and
// reinvite send every address in one change. The CSV that the list writes is the one invite reads.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Testers/Invite.h"
#include "morvu/Commands/Testers/List.h"
#include "morvu/Commands/Testers/Reinvite.h"
#include "morvu/Commands/Testers/Remove.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::testers {

void add(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    auto list = std::make_shared<list::List>();

    CLI::App* testers =
        addCommand(root, "testers", "An app's TestFlight testers, by email: list, invite, remove, invite again, and as a CSV.", group);
    testers->require_subcommand(0, 1);
    // The list's options also work on the family itself, without showing in its help.
    list->add(*testers);
    for (CLI::Option* option : testers->get_options())
        if (option != testers->get_help_ptr()) option->group("");

    const Subcommand listed = list::add(*testers, list);
    const Subcommand invited = invite::add(*testers);
    const Subcommand removed = remove::add(*testers);
    const Subcommand reinvited = reinvite::add(*testers);

    // Set last: subcommands made after it would show the family's discussion as their own.
    testers->footer("morvu testers --output csv writes the CSV invite --csv reads: four columns, first name, last name, "
                    "email, and groups separated by ;. Inviting adds new testers to external groups, 50 addresses a day "
                    "per app; removing can't be undone, so it waits for your approval in the morvu app.");

    group->subcommands = {listed, invited, removed, reinvited};
    group->fallback = list;
}

} // namespace morvu::commands::testers
