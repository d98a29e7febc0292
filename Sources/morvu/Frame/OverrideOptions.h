#pragma once
// `--override` and `--keep`: regions given a price of their own, or left as they are. Both may be
// repeated and take several entries separated by commas; their entries are checked once the line
// is parsed (exit 2). A price change and an introductory offer both carry them.
#include "MorvuCLI/Prices/PriceExceptions.h"

namespace CLI {
class App;
}

namespace morvu {

struct OverrideOptions {
    PriceExceptions exceptions;

    void add(CLI::App& cli);
};

} // namespace morvu
