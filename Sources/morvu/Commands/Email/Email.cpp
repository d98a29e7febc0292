// morvu email: an app's support email, read from the terminal. `email` alone lists. Kept out of
// the root help, as it reads the users' own words and needs a scope a sign-in starts without.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Email/List.h"
#include "morvu/Commands/Email/View.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::email {

void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [email, group] = addFamilyWithDefault(
        root, "email", "An app's support email in morvu (Feedback \u2192 Email): its threads, sorted, and each one's messages.",
        list);
    group->subcommands = {list::add(*email, list), view::add(*email)};
    // Runs when named, but the root help doesn't list it. Set after the subcommands, which would
    // take the family's help group as their own and drop out of its help.
    email->group("");
    // Set last: subcommands made after it would show the family's discussion as their own.
    email->footer("Needs the sign-in's feedback scope, off to start with: these are your users' own words and addresses.");
}

} // namespace morvu::commands::email
