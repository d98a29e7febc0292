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

// `testers` named alone lists, with the list's options; named with a subcommand, runs that one.
void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [testers, group] = addFamilyWithDefault(
        root, "testers", "An app's TestFlight testers, by email: list, invite, remove, invite again, and as a CSV.", list);
    group->subcommands = {list::add(*testers, list), invite::add(*testers), remove::add(*testers),
                          reinvite::add(*testers)};

    // Set last: subcommands made after it would show the family's discussion as their own.
    testers->footer("morvu testers --output csv writes the CSV invite --csv reads: four columns, first name, last name, "
                    "email, and groups separated by ;. Inviting adds new testers to external groups, 50 addresses a day "
                    "per app; removing can't be undone, so it waits for your approval in the morvu app.");
}

} // namespace morvu::commands::testers
