#pragma once
// morvu intro-offers delete: a subscription's introductory offers taken off, in every country or
// some, those running and those to come.
namespace CLI {
class App;
}

namespace morvu::commands::introoffers::remove {

// Adds `delete` to the intro-offers family.
void add(CLI::App& family);

} // namespace morvu::commands::introoffers::remove
