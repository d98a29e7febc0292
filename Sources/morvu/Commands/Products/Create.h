#pragma once
// morvu products create: an in-app purchase or a subscription made as a draft, with its first
// language, its group's language and its pictures if asked, one change after another.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::create {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::create
