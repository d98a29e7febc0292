#pragma once
// The two option groups a Daroro command line holds, as the values typed (the command layer
// declares them to the parser): how Daroro's suggestion is asked for, and how a percentage lands
// on Apple's price points. Neither fills in a default: an option left out is left to the service.
// Also the guard that turns an answer into percentages, or into the answer's own explanation.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Prices/DaroroAsk.h"
#include "MorvuCLI/Store/PriceLanding.h"

namespace morvu {

struct DaroroOptions {
    std::optional<std::string> index{};
    std::optional<std::string> strength{};
    std::optional<std::string> floor{};
    std::optional<std::string> cap{};
    std::optional<std::string> tolerance{};
    bool exact = false;
    std::optional<std::string> only{};
    std::optional<std::vector<std::string>> countries{}; // as the --countries transform made it

    // Whether any of the eight was given.
    bool given() const;
    // The first refusal, as the argument error's text ("--strength is a percentage from 0% to
    // 150%."); nothing when every value reads.
    std::optional<std::string> refusal() const;
    // The options as the request model, with an empty landing.
    DaroroAsk asked() const;

    // The --countries transform: the region list, or StoreRefusal with the regions refusal.
    static std::vector<std::string> countriesFrom(std::string_view text);
};

struct LandingOptions {
    std::optional<std::string> round{};
    bool nice = false;
    std::optional<std::string> niceWithin{};
    std::optional<std::string> niceEnding{};

    // The landing typed on the command line alone. Throws StoreRefusal.
    PriceLanding typed() const;
    // The options laid over the "rounding" of the pricing file under `root`: what they set, else
    // the file's. Throws StoreRefusal or the pricing file's CLIError.
    PriceLanding landing(const std::filesystem::path& root) const;
    // The refusal of `typed`, as the argument error's text; nothing when it reads.
    std::optional<std::string> refusal() const;
};

namespace Daroro {
// The answer's percentages off Apple's match, or the CLIError that says why there are none:
// failed (exit 1), or unavailable (exit 9) when App Store Connect didn't answer.
std::map<std::string, Decimal> usable(const DaroroAnswer& answer);
} // namespace Daroro

} // namespace morvu
