#pragma once
// morvu products review-screenshot: the screenshot App Review sees of a product in the app,
// uploaded in place of the one before.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::reviewscreenshot {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::reviewscreenshot
