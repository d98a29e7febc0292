// morvu submit: send a version to App Review (and, with --wait, stay for the decision), or take
// it back. `submit 1.2` is `submit send 1.2`.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Submit/Cancel.h"
#include "morvu/Commands/Submit/Send.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::submit {

// `submit` given a version (or nothing) sends, with send's arguments; named with a subcommand,
// runs that one. Its help lists none of send's: they are send's.
void add(CLI::App& root) {
    auto send = std::make_shared<send::Send>();
    const auto [submit, group] = addFamilyWithDefault(root, "submit", "Send a version to App Review, or take it back.", send);
    group->subcommands = {send::add(*submit, send), cancel::add(*submit)};

    // Set last: subcommands made after it would show the group's discussion as their own.
    submit->footer(
        "morvu submit 1.2 sends version 1.2; morvu submit cancel 1.2 takes it back. A version Apple releases on its own "
        "once approved (after approval, or on its date) reaches users when it's submitted, so submitting it waits for "
        "your approval; one you release yourself doesn't. --wait waits for App Review's decision, hearing from App "
        "Store Connect's webhook, or without one from morvu's own reads of App Review: exits 0 approved, 1 rejected, "
        "10 when the time's up.");
}

} // namespace morvu::commands::submit
