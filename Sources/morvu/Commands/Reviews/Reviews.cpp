// morvu reviews: an app's customer reviews. `reviews` alone lists.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Reviews/List.h"
#include "morvu/Commands/Reviews/MarkRead.h"
#include "morvu/Commands/Reviews/Reply.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::reviews {

// One List object serves as both the family's default, run when `reviews` is given alone, and the
// explicit `list` subcommand.
void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [reviews, group] = addFamilyWithDefault(
        root, "reviews", "An app's reviews, from the App Store and App Store Connect, with your read marks.", list);
    // `list` receives the same List object given as the default, so both ways of running it fill
    // one set of parsed options.
    group->subcommands = {list::add(*reviews, list), markread::add(*reviews), reply::add(*reviews)};
}

} // namespace morvu::commands::reviews
