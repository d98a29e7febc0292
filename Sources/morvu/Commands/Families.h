#pragma once

namespace CLI {
class App;
}

namespace morvu {

// Registers every command family under the root command, in the order the root help lists them.
void registerFamilies(CLI::App& root);

} // namespace morvu
