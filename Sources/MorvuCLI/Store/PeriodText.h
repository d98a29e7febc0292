#pragma once
// Subscription periods, offer durations and offer modes put into words: "1 month", "3 months,
// billed monthly", "$4.99 a month", "1-month", "pay as you go". Store/Periods.h reads the same
// words as users type them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvu::Format {

// A subscription or offer length word read as a count of one unit ("sixmonths" is 6 month).
struct Length {
    std::int64_t count = 0;
    std::string_view unit; // day, week, month or year
};
std::optional<Length> length(std::string_view word);

// A length for people: "1 month", "6 months", "3 days"; an unknown word comes back unchanged.
std::string period(std::string_view word);
// How long an offer of `periods` such lengths lasts ("3 months"); fewer than one period counts as
// one. `billed` adds how often it is paid: ", billed monthly", ", billed every 3 months".
std::string offerLength(std::string_view word, std::int64_t periods, bool billed);
// A price text per period: "$4.99 a month", "$9.99 every 6 months", "$1 a period" without one.
std::string perPeriod(std::string_view price, std::optional<std::string_view> word);
// A period as an adjective before a noun: "onemonth" → "1-month"; unknown words unchanged.
std::string periodBefore(std::string_view period);

// "freetrial" → "free trial", "payasyougo" → "pay as you go", "payupfront" → "pay up front";
// any other mode unchanged.
std::string offerMode(std::string_view mode);

} // namespace morvu::Format
