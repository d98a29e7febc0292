#pragma once
// A subscription's period, an offer's duration and how an offer charges, as users type them
// ("1m", "One-Month", "pay as you go"), turned into the service's words.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace morvu {

namespace StorePeriod {

inline constexpr std::array<std::string_view, 6> all{"oneweek", "onemonth", "twomonths", "threemonths", "sixmonths",
                                                     "oneyear"};
// The durations an offer may last, as refusals name them.
inline constexpr std::string_view durations = "3d, 1w, 2w, 1m, 2m, 3m, 6m or 1y";

// A period word, from the word itself or a short form (1w, 1m, 2m, 3m, 6m, 1y, week, month,
// year), in any letter case, hyphens and spaces left out; nothing for anything else.
std::optional<std::string> parse(std::string_view text);
// The same, and also three days (3d) and two weeks (2w).
std::optional<std::string> parseDuration(std::string_view text);

} // namespace StorePeriod

namespace StoreMode {

inline constexpr std::array<std::string_view, 3> all{"freetrial", "payasyougo", "payupfront"};

// A mode word in any letter case, hyphens and spaces left out ("Free Trial", "pay-as-you-go").
std::optional<std::string> parse(std::string_view text);

} // namespace StoreMode

} // namespace morvu
