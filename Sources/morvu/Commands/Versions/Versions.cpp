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

// `versions` named alone lists, with the list's options; named with a subcommand, runs that one.
void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [versions, group] = addFamilyWithDefault(
        root, "versions", "An app's App Store versions: list them, make the next, or delete one never sent to App Review.",
        list);
    group->subcommands = {list::add(*versions, list), create::add(*versions), remove::add(*versions)};

    // Set last: subcommands made after it would show the group's discussion as their own.
    versions->footer("morvu release prepare makes the version too, with the repo's listing; this is for making one on its own.");
}

} // namespace morvu::commands::versions
