// morvu submit: send a version to App Review (and, with --wait, stay for the decision), or take
// it back. `submit 1.2` is `submit send 1.2`.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Submit/Cancel.h"
#include "morvu/Commands/Submit/Send.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::submit {

// `submit` given a version (or nothing) sends; named with a subcommand, runs that one. The
// group's node is parsed after its subcommand's, so it decides which of them runs.
void add(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    auto send = std::make_shared<send::Send>();

    CLI::App* submit = addCommand(root, "submit", "Send a version to App Review, or take it back.", group);
    submit->require_subcommand(0, 1);
    // Send's arguments also work on the group itself, without showing in its help.
    send->add(*submit);
    for (CLI::Option* option : submit->get_options())
        if (option != submit->get_help_ptr() && !option->get_positional()) option->group("");

    const Subcommand sent = send::add(*submit, send);
    const Subcommand cancelled = cancel::add(*submit);

    // Set last: subcommands made after it would show the group's discussion as their own.
    submit->footer(
        "morvu submit 1.2 sends version 1.2; morvu submit cancel 1.2 takes it back. A version Apple releases on its own "
        "once approved (after approval, or on its date) reaches users when it's submitted, so submitting it waits for "
        "your approval; one you release yourself doesn't. --wait waits for App Review's decision, hearing from App "
        "Store Connect's webhook, or without one from morvu's own reads of App Review: exits 0 approved, 1 rejected, "
        "10 when the time's up.");

    group->subcommands = {sent, cancelled};
    group->fallback = send;
}

} // namespace morvu::commands::submit
