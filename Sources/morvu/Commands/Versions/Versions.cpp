// morvu versions: list an app's App Store versions, make the next one, or delete one never sent
// to App Review. `versions` alone lists.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Versions/Create.h"
#include "morvu/Commands/Versions/Delete.h"
#include "morvu/Commands/Versions/List.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::versions {

// `versions` named alone lists; named with a subcommand, runs that one. The group's node is
// parsed after its subcommand's, so it decides which of them runs.
void add(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    auto list = std::make_shared<list::List>();

    CLI::App* versions =
        addCommand(root, "versions", "An app's App Store versions: list them, make the next, or delete one never sent to App Review.", group);
    versions->require_subcommand(0, 1);
    // The list's options also work on the group itself, without showing in its help.
    list->add(*versions);
    for (CLI::Option* option : versions->get_options())
        if (option != versions->get_help_ptr()) option->group("");

    const Subcommand listed = list::add(*versions, list);
    const Subcommand created = create::add(*versions);
    const Subcommand deleted = remove::add(*versions);

    // Set last: subcommands made after it would show the group's discussion as their own.
    versions->footer("morvu release prepare makes the version too, with the repo's listing; this is for making one on its own.");

    group->subcommands = {listed, created, deleted};
    group->fallback = list;
}

} // namespace morvu::commands::versions
