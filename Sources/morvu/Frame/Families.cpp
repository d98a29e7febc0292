#include "morvu/Frame/Families.h"

namespace morvu {

void addFamilies(CLI::App& root) {
    using AddFamily = void (*)(CLI::App& root);
    // The root help lists the families in this order.
    static constexpr AddFamily families[] = {
        commands::account::login::add,
        commands::account::logout::add,
        commands::account::whoami::add,
        commands::apps::add,
        commands::apps::link::add,
        commands::config::add,
        commands::status::add,
        commands::doctor::add,
        commands::update::add,
        commands::reviews::add,
        commands::email::add, // hidden from the root help
        commands::sales::add,
        commands::payouts::add,
        commands::kit::add,
        commands::builds::add,
        commands::testers::add,
        commands::testflight::add,
        commands::versions::add,
        commands::metadata::add,
        commands::assets::add,
        commands::release::add,
        commands::submit::add,
        commands::events::add,
        commands::products::add,
        commands::prices::add,
        commands::introoffers::add,
        commands::offercodes::add,
        commands::availability::add,
        commands::ci::add,
    };
    for (AddFamily add : families) add(root);
}

} // namespace morvu
