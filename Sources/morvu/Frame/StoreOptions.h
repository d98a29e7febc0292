#pragma once
// Options the store families share: --regions, a comma list of countries and region words read
// while the command line is parsed, and the check of a product ID typed on it.
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace morvu {

// `--regions <regions>`: refused by the parser (exit 2) with the regions' refusal when it holds no
// region or one that doesn't read.
struct RegionsOption {
    std::optional<std::string> typed;

    CLI::Option* add(CLI::App& cli, const std::string& help);
    // The regions in the order typed, repeats kept; nothing when the option was left out.
    std::optional<std::vector<std::string>> regions() const;
};

// Refuses a product ID that isn't 1 to 100 ASCII letters, digits, periods and underscores once the
// command line is parsed, before anything is sent (exit 2). Nothing to check when it is absent.
void checkProductId(CLI::App& cli, const std::string& productId);
void checkProductId(CLI::App& cli, const std::optional<std::string>& productId);

} // namespace morvu
