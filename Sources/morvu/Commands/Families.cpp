#include "morvu/Commands/Families.h"

#include <CLI/CLI.hpp>

namespace morvu {

void registerFamilies(CLI::App& root) {
    // The families join here in this order as they are built: login, logout, whoami, apps, link,
    // config, status, doctor, update, reviews, email, sales, payouts, kit, builds, testers,
    // testflight, versions, metadata, assets, release, submit, events, products, prices,
    // intro-offers, offer-codes, availability, ci.
    (void)root;
}

} // namespace morvu
