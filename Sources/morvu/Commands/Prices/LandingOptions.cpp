/*
 * Registers the four landing options and turns them into a `PriceLanding`. `typed()` reads the
 * options alone, and `landing()` lays that result over the "rounding" of the pricing file under
 * the project root. `add` also calls `typed()` as its post-parse check, so any option set it would
 * refuse fails on the command line rather than during a run.
 */
#include "morvu/Commands/Prices/LandingOptions.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Prices/PricingFile.h"
#include "MorvuCLI/Store/StoreRefusal.h"
#include "morvu/Frame/Command.h"

namespace morvu::commands::prices {

void LandingOptions::add(CLI::App& cli) {
    cli.add_option("--round", round,
                   "How a percentage lands on Apple's prices: at-least (to start with: a cut at or past the "
                   "percentage, a raise too), at-most or closest.")
        ->option_text("<at-least|at-most|closest>");
    cli.add_flag("--nice", nice,
                 "Each percentage's or steps' price the nearest nice one of Apple's within 5%, as a customer reads "
                 "it: $4.99 or $4.49 near $5, 59 kr, \u20B9499.");
    cli.add_option("--nice-within", niceWithin,
                   "How far a nice price may be from where the percentage or steps put it: 1% to 15%. With it, "
                   "--nice.")
        ->option_text("<percent>");
    cli.add_option("--nice-ending", niceEnding,
                   "Between two nice prices that read the same ($4.99 and $5.00), which to prefer: 99 (to start "
                   "with) or 00. A preference, never a rule.")
        ->option_text("<99|00>");
    // Calling `typed()` here and discarding its result makes a bad `--round`, `--nice-within` or
    // `--nice-ending` fail while parsing. The `StoreRefusal`'s rule, with a full stop added,
    // becomes CLI11's validation message.
    addValidation(cli, [this] {
        try {
            (void)typed();
        } catch (const StoreRefusal& refusal) {
            throw CLI::ValidationError(refusal.rule + ".");
        }
    });
}

PriceLanding LandingOptions::typed() const {
    std::optional<std::string> window = niceWithin;
    // `--nice` alone means the default window, so `PriceLanding::niceWithin`'s text stands in for
    // `--nice-within`. An explicit `--nice-within` is used whether or not `--nice` was given.
    if (!window && nice) window = PriceLanding::niceWithin.text();
    return PriceLanding::read(round, window, niceEnding);
}

PriceLanding LandingOptions::landing(const std::filesystem::path& root) const {
    return typed().over(PricingFile::landing(root));
}

} // namespace morvu::commands::prices
