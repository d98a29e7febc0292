#pragma once
// morvu intro-offers list: a subscription's introductory offers, grouped by their terms, with
// each country's price and saving in the top markets.
namespace CLI {
class App;
}

namespace morvu::commands::introoffers::list {

// Adds `list` to the intro-offers family.
void add(CLI::App& family);

} // namespace morvu::commands::introoffers::list
