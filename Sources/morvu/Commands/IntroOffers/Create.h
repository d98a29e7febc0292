#pragma once
// morvu intro-offers create: one introductory offer for a subscription, a free trial or a price
// for some periods, starting on a chosen day, in every country or some.
namespace CLI {
class App;
}

namespace morvu::commands::introoffers::create {

// Adds `create` to the intro-offers family.
void add(CLI::App& family);

} // namespace morvu::commands::introoffers::create
