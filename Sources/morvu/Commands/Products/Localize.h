#pragma once
// morvu products localize: one language of a product, or of a subscription group, set or taken
// off; only what's given changes.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::localize {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::localize
