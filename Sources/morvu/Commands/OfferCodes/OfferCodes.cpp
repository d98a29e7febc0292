// morvu offer-codes: an in-app purchase's or a subscription's offer codes: list them, make one,
// generate and download its codes, or turn one off for good. `offer-codes <product ID>` lists.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/OfferCodes/Create.h"
#include "morvu/Commands/OfferCodes/Deactivate.h"
#include "morvu/Commands/OfferCodes/Download.h"
#include "morvu/Commands/OfferCodes/Generate.h"
#include "morvu/Commands/OfferCodes/List.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::offercodes {

// `offer-codes` given a product ID lists its offers, with list's options; named with a
// subcommand, runs that one. Its help lists none of list's: they are list's.
void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [family, group] = addFamilyWithDefault(
        root, "offer-codes",
        "An in-app purchase's or a subscription's offer codes: list them, make one, generate and download its codes, "
        "or turn one off for good.",
        list);
    group->subcommands = {list::add(*family, list), create::add(*family), generate::add(*family),
                          download::add(*family), deactivate::add(*family)};

    // Set last: subcommands made after it would show the group's discussion as their own.
    family->footer(
        "An offer code is the deal: what it costs, for how long and who can redeem it. Its codes come after, from "
        "morvu offer-codes generate: a batch of one-time use codes, or a custom code of your own. Every command but "
        "list and create names the offer with --offer, its name or its ID. Codes are like cash: they're never printed, "
        "not even with --json, only written to a file only you can read, each download in the log in the morvu app. "
        "An offer and its codes are made at once; turning one off waits for your approval.");
}

} // namespace morvu::commands::offercodes
