/*
 * Declares --override and --keep, each filling its own list in the shared price exceptions, and
 * adds a check that runs after the parse and turns the exceptions' refusal into a parser
 * validation error (exit 2).
 */
#include "morvu/Frame/OverrideOptions.h"

#include <CLI/CLI.hpp>

#include "morvu/Frame/Command.h"

namespace morvu {

void OverrideOptions::add(CLI::App& cli) {
    // With extra arguments not allowed, each use of the flag takes only its own word, so further
    // entries need commas or the flag again, not the words after it.
    cli.add_option("--override", exceptions.overrides,
                   "Override a region's price, a country or several (eu, eur or Apple's regions such as europe): "
                   "se=59 (exact), se=-2 or se=+2 (steps down or up Apple's price list there from its match), "
                   "se=-10% or se=+10%, or se=keep. Several with commas (se=-1,eu=-10%) or the flag again; once "
                   "each. An exact price only for a country or eur, whose countries all pay in euros: eur=4.99. A "
                   "country named alone wins over eur, eur over eu, and eu over Apple's regions.")
        ->option_text("<region=price>")
        ->allow_extra_args(false);
    cli.add_option("--keep", exceptions.keep,
                   "A region left as it is, a country or several (eu, eur or Apple's regions such as europe): its "
                   "price kept, or no introductory offer there. Several with commas (se,dk,eu) or the flag again; "
                   "once each.")
        ->option_text("<region>")
        ->allow_extra_args(false);
    // The check runs only once both lists are filled, so one refusal can weigh the entries of both
    // flags together; it captures this, so the options must outlive the parse.
    addValidation(cli, [this] {
        if (auto refused = exceptions.refusal()) throw CLI::ValidationError(*refused);
    });
}

} // namespace morvu
