#pragma once
// morvu prices set: a price from a day on, as customers in one country pay it, with Apple's match
// everywhere else and countries of their own.

namespace CLI {
class App;
}

namespace morvu::commands::prices::set {

void add(CLI::App& group);

} // namespace morvu::commands::prices::set
