#pragma once
// morvu products view: one in-app purchase or subscription in full, and what App Review still
// needs of it.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::view {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::view
