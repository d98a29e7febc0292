/*
 * Turns the service's length words into English by looking each one up in a fixed table of eight
 * words, each a count of a day, week, month or year unit. period, offerLength, perPeriod and
 * periodBefore all start from this one lookup, so a word added to the table becomes known to all
 * of them at once. A word not in the table comes back unchanged from each of them, except
 * perPeriod, which writes it after "per".
 */
#include "MorvuCLI/Store/PeriodText.h"

#include <algorithm>
#include <array>
#include <limits>

#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {

namespace {

struct LengthWord {
    std::string_view word;
    Length length;
};

// Each word appears once, so the first match found by the front-to-back search is the only one.
constexpr std::array<LengthWord, 8> lengths{{
    {"threedays", {3, "day"}},
    {"oneweek", {1, "week"}},
    {"twoweeks", {2, "week"}},
    {"onemonth", {1, "month"}},
    {"twomonths", {2, "month"}},
    {"threemonths", {3, "month"}},
    {"sixmonths", {6, "month"}},
    {"oneyear", {1, "year"}},
}};

// Any unit other than day, week or month reads as "yearly", so a new unit added to the table would
// also need its own case here.
std::string adverbOf(std::string_view unit) {
    if (unit == "day") return "daily";
    if (unit == "week") return "weekly";
    if (unit == "month") return "monthly";
    return "yearly";
}

// A count of the unit with the plural "s" unless it is one: "1 month", "6 months".
std::string units(std::int64_t count, std::string_view unit) {
    std::string out = number(count) + " " + std::string(unit);
    if (count != 1) out += "s";
    return out;
}

} // namespace

std::optional<Length> length(std::string_view word) {
    for (const auto& entry : lengths)
        if (entry.word == word) return entry.length;
    return std::nullopt;
}

std::string period(std::string_view word) {
    auto known = length(word);
    if (!known) return std::string(word);
    return units(known->count, known->unit);
}

std::string offerLength(std::string_view word, std::int64_t periods, bool billed) {
    auto known = length(word);
    if (!known) return std::string(word);
    std::int64_t total = 0;
    // A period count from the service can be anything; an overflowing product is held at the
    // largest count rather than wrapping round.
    if (__builtin_mul_overflow(known->count, std::max<std::int64_t>(periods, 1), &total))
        total = std::numeric_limits<std::int64_t>::max();
    // Example: threemonths with 2 periods gives 3 × 2 = 6, so "6 months". Zero or negative periods
    // count as one, so the same word gives "3 months".
    std::string out = units(total, known->unit);
    if (billed) {
        out += ", billed ";
        // The billing interval is the table length itself, not the total. threemonths reads
        // "billed every 3 months" however many periods there are, and onemonth reads "billed
        // monthly".
        if (known->count == 1)
            out += adverbOf(known->unit);
        else
            out += "every " + std::to_string(known->count) + " " + std::string(known->unit) + "s";
    }
    return out;
}

std::string perPeriod(std::string_view price, std::optional<std::string_view> word) {
    std::string out(price);
    // Without a word the price reads per period. An unknown word is kept as written after "per".
    if (!word) return out + " a period";
    auto known = length(*word);
    if (!known) return out + " per " + std::string(*word);
    if (known->count == 1) return out + " a " + std::string(known->unit);
    return out + " every " + std::to_string(known->count) + " " + std::string(known->unit) + "s";
}

std::string periodBefore(std::string_view period) {
    auto known = length(period);
    if (!known) return std::string(period);
    // Uses the bare count and a hyphen, never a plural: sixmonths gives "6-month".
    return std::to_string(known->count) + "-" + std::string(known->unit);
}

std::string offerMode(std::string_view mode) {
    if (mode == "freetrial") return "free trial";
    if (mode == "payasyougo") return "pay as you go";
    if (mode == "payupfront") return "pay up front";
    return std::string(mode);
}

} // namespace morvu::Format
