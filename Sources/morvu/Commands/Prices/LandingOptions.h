#pragma once
// `--round`, `--nice`, `--nice-within` and `--nice-ending`: how a percentage or steps land on
// Apple's price points. Checked by themselves once the line is parsed (exit 2); laid over the
// pricing file's "rounding" when the run reads them.
#include <filesystem>
#include <optional>
#include <string>

#include "MorvuCLI/Store/PriceLanding.h"

namespace CLI {
class App;
}

namespace morvu::commands::prices {

struct LandingOptions {
    std::optional<std::string> round;
    bool nice = false;
    std::optional<std::string> niceWithin;
    std::optional<std::string> niceEnding;

    void add(CLI::App& cli);
    // The four options read, nothing else consulted. Throws StoreRefusal.
    PriceLanding typed() const;
    // The options laid over the "rounding" of the pricing file under `root`. Throws StoreRefusal
    // or the pricing file's CLIError.
    PriceLanding landing(const std::filesystem::path& root) const;
};

} // namespace morvu::commands::prices
