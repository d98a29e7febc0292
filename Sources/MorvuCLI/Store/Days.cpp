/*
 * Turns typed days into YYYY-MM-DD. The two words give the day after today in UTC+14. A typed day
 * is checked character by character, then against the calendar, and returned exactly as typed.
 */
#include "MorvuCLI/Store/Days.h"

#include <cstdio>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::StoreDay {

namespace days_detail {

std::string written(std::chrono::year_month_day day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int number(std::string_view digits) {
    int n = 0;
    // Callers pass only checked ASCII digits, at most four of them, so there is no sign, other
    // character or overflow to handle.
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

} // namespace days_detail

std::optional<std::string> parse(std::string_view text, Clock::Moment now) {
    using namespace std::chrono;
    using namespace days_detail;
    std::string word = Unicode::asciiLowered(text);
    if (word == "soonest" || word == "tomorrow") {
        // Example: at 11:00 UTC on March 3 it is 01:00 March 4 in UTC+14, so soonest is March 5.
        auto day = floor<days>(now + earliestZone) + days{1};
        return written(year_month_day{day});
    }
    // YYYY-MM-DD in ASCII digits, and nothing else.
    if (text.size() != 10) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool hyphen = i == 4 || i == 7;
        if (hyphen ? text[i] != '-' : !isDigit(text[i])) return std::nullopt;
    }
    year_month_day day{year{number(text.substr(0, 4))}, month{static_cast<unsigned>(number(text.substr(5, 2)))},
                       std::chrono::day{static_cast<unsigned>(number(text.substr(8, 2)))}};
    // A day that doesn't exist (February 30, month 13) is refused rather than rolled over.
    if (!day.ok() || written(day) != text) return std::nullopt;
    return std::string(text);
}

} // namespace morvu::StoreDay
