#pragma once
// morvu products delete: an in-app purchase or a subscription Apple hasn't approved, deleted once
// you approve it in the morvu app.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::remove {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::remove
