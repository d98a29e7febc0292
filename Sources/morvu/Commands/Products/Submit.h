#pragma once
// morvu products submit: an in-app purchase or a subscription sent to App Review, on its own or
// with the version being prepared.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::submit {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::submit
