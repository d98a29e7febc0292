#pragma once
// Sales and payouts for people. The renderers return lines without line ends and print nothing;
// money is always in the answer's own currency, without cents for whole amounts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Sales/Payouts.h"
#include "MorvuCLI/Sales/Sales.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MoneyText {

using Lines = std::vector<std::string>;

// One app's sales as a page: the period and its regions in the title, the days and the clock
// they are counted in, the totals, and the countries with the most downloads (the first five
// the service sends, or all of them with `all`, then with their proceeds).
Lines sales(const AppSales& sales, std::int64_t days, const std::optional<std::vector<std::string>>& regions,
            bool all, TextStyle style, Clock::Moment now);

// The payouts as a table of earnings months, each with a dot: green once paid, amber while the
// pay day is still to come or Apple's report isn't out. Without months, the header alone.
Lines payouts(const Payouts& payouts, TextStyle style, Clock::Moment now);

// The note on the amounts the proceeds leave out for want of an exchange rate; nothing when
// there are none.
std::optional<std::string> leftOut(const AppSales& sales);

// What `payouts` says when the service holds no months.
inline constexpr std::string_view noPayouts = "No payouts yet: they need a key with Finance.";

// The day `count` days before a day written YYYY-MM-DD, in the same form (UTC calendar days,
// across month and year ends and leap days). A text that isn't such a day, or a result outside
// the years 0000 to 9999, gives the text back unchanged.
std::string dayBefore(std::string_view day, std::int64_t count);

} // namespace morvu::MoneyText
