// morvu intro-offers: a subscription's introductory offers listed, made and taken off, and their
// jobs followed or undone. Named alone it prints its help.
#include "morvu/Commands/IntroOffers/IntroOffers.h"

#include <CLI/CLI.hpp>

#include "morvu/Commands/IntroOffers/Create.h"
#include "morvu/Commands/IntroOffers/Delete.h"
#include "morvu/Commands/IntroOffers/List.h"
#include "morvu/Commands/Prices/Status.h"
#include "morvu/Commands/Prices/Undo.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::introoffers {

void add(CLI::App& root) {
    CLI::App* group = addGroup(root, "intro-offers",
                               "A subscription's introductory offers: list them, make one in every country or some "
                               "or take them off, and follow or undo the job.");
    list::add(*group);
    create::add(*group);
    remove::add(*group);
    prices::status::add(*group, jobs);
    prices::undo::add(*group, jobs);
}

} // namespace morvu::commands::introoffers
