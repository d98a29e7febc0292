#pragma once
// The purchasing-power (Daroro) suggestion, so far only as much of it as the next-step hints
// read: whether the answer holds percentages, and the question asked, as command words.
#include <map>
#include <optional>
#include <string>

#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

struct DaroroAnswer {
    // Storefront code (lower case) → whole percent off Apple's match; absent when the answer
    // holds no usable suggestion.
    std::optional<std::map<std::string, Decimal>> percentages;
};

struct DaroroAsk {
    // The asked options as command-line words ("--index worldbank --strength 80%"), each value
    // already quoted for the shell; empty when nothing beyond the service's defaults was asked.
    std::string words;
};

} // namespace morvu
