#pragma once
// morvu products promo-image: a product's promotional image uploaded in place of the one before,
// or taken off.
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::products::promoimage {

Subcommand add(CLI::App& products);

} // namespace morvu::commands::products::promoimage
