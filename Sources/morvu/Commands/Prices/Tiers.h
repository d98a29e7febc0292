#pragma once
// morvu prices tiers: every price Apple has in a country for the app, an in-app purchase or a
// subscription, the nice ones marked.

namespace CLI {
class App;
}

namespace morvu::commands::prices::tiers {

void add(CLI::App& group);

} // namespace morvu::commands::prices::tiers
