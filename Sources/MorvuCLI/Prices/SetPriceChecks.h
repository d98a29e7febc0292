#pragma once
// The checks of `prices set`'s command line, made once it is parsed and before anything is read
// or sent: each value's form, and which options go together. Whether a product exists, and which
// kind it is, is the run's to find out.
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

struct SetPriceLine {
    std::optional<std::string> price;
    std::optional<std::string> product;
    std::optional<std::string> country;
    std::string from = "soonest";
    std::optional<std::string> until;
    std::optional<std::string> derivedFrom;
    std::optional<Decimal> multiplier;
    bool existingToo = false;
    bool wait = false;
    bool daroro = false;        // --daroro
    bool daroroOptions = false; // any of the options of how Daroro is asked

    // The sentence of the first check that fails, in a fixed order (the price, the country, the
    // days, the product, the derived price, the subscription's options,
    // Daroro); nothing when all pass.
    std::optional<std::string> refusal(Clock::Moment now) const;
};

} // namespace morvu
