#pragma once
// Values put into words for people. Every command and renderer goes through these, so numbers,
// amounts, sizes and times read the same everywhere. All of them write en_US, whatever
// the user's own locale; moments are shown in the user's time zone. None of them throws.
// Texts come back without a final line feed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"

namespace morvu::Format {

// --- numbers, money and JSON text ---

// 1,234,567 and -1,234; never decimals.
std::string number(std::int64_t n);
// The number and the noun that fits it: "1 app", "0 apps", "1,000 apps".
std::string count(std::int64_t n, std::string_view singular, std::string_view plural);
// The amount as money in en_US with the currency's own sign: "$5", "$4.50", "€12", "59 kr".
// Without cents a whole amount shows no decimals and any other shows two.
std::string money(const Decimal& amount, std::string_view code, bool cents);
// Puts the currency's own sign in place of its ISO code in a money text ("SEK 59" → "59 kr").
// The sign comes from the user's locale, its place from the currency's home locale.
std::string withOwnSign(std::string_view text, std::string_view code);
// A byte size in KB, MB (whole, grouped) or GB (one decimal), by powers of 1024.
std::string bytes(std::int64_t n);
// A fraction as a whole percentage: 0.6 → "60%".
std::string percent(double fraction);
// The word as a shell reads it back, one word with the same characters: safe words unchanged,
// any other in single quotes. A word holding control characters (C0 with line feed and tab, DEL
// and C1) or a line or paragraph separator (U+2028, U+2029) is written as $'…' with those
// characters escaped, so no control byte or line break reaches the terminal and the word still
// names the same thing (bash, zsh and ksh read it; POSIX sh doesn't).
// No shell word holds a NUL (the shell ends the word there): such a word keeps its NUL as it
// stands, so every command line built from it holds one too, and Next leaves that line out
// (Next::canName) rather than suggest a line that reaches another item.
std::string shellWord(std::string_view word);
// A JSON answer pretty-printed with sorted keys, optionally without one top-level member. Bytes
// that are not JSON come back as text; but when a member is to be dropped and the bytes are
// not a JSON object, the result is "{}", since the member may be a secret.
std::string json(std::string_view bytes, std::optional<std::string_view> without = std::nullopt);

// --- moments, days and durations ---

// The time alone on the same local day ("3:42 PM"), the weekday and time within six days either
// way ("Tue 3:42 PM"), else the month, day and time ("Mar 5, 3:42 PM").
std::string moment(Clock::Moment moment, Clock::Moment now);
// A relative phrase with full words: "2 hours ago", "in 3 days", "yesterday", "now".
std::string ago(Clock::Moment moment, Clock::Moment now);
// A day sent as "YYYY-MM-DD", read and written in UTC: "Mar 5", or "Mar 5, 2024" when its year
// is not the current one. Any other text comes back unchanged.
std::string day(std::string_view text, Clock::Moment now = Clock::now());
// "from Mar 5" or "from Mar 5 to Apr 1".
std::string days(std::string_view from, std::optional<std::string_view> until, Clock::Moment now = Clock::now());
// The month of a day sent as "YYYY-MM-DD": "March", or "March 2024" in another year.
std::string payoutMonth(std::string_view text, Clock::Moment now = Clock::now());
// A duration in one unit of days, hours or minutes, never under one minute: "1 minute", "2 hours".
std::string minutes(std::int64_t minutes);
std::string seconds(std::int64_t seconds);

} // namespace morvu::Format
