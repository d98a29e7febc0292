/*
 * Builds the request bodies of the flag commands and the dated steps of a rollout. `Serve::encode`
 * writes a served value with its optional percent and steps. `FlagBodies::create` and `testFlight`
 * add only the members whose option was given. The Rollout functions turn the `--steps` text into
 * shares, and `schedule` then pairs each share with a moment from `stepAt`, `every` days apart.
 * `schedule` refuses any schedule whose last step lies past the last second a date on the wire can
 * hold.
 */
#include "MorvuCLI/Kit/FlagBodies.h"

#include <charconv>
#include <chrono>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu {

Body Serve::encode() const {
    Body body{{"value", value.encode()}};
    if (percent) body["percent"] = *percent;
    if (steps) {
        Body list = Body::array();
        // Each step's moment goes through `IsoDate::format`, so the wire carries a date string,
        // not a raw count.
        for (const auto& step : *steps) list.push_back(Body{{"percent", step.percent}, {"at", IsoDate::format(step.at)}});
        body["steps"] = std::move(list);
    }
    return body;
}

namespace FlagBodies {

Body create(std::string_view key, const std::optional<std::string>& type, const std::optional<JSONValue>& defaultValue,
            const std::optional<std::string>& note) {
    Body body{{"key", std::string(key)}};
    if (type) body["type"] = *type;
    if (defaultValue) body["default"] = defaultValue->encode();
    if (note) body["note"] = *note;
    return body;
}

Body testFlight(const std::optional<Serve>& serve) {
    Body body = Body::object();
    // With no serve the object stays empty, which asks the service to serve as the App Store does.
    if (serve) body["serve"] = serve->encode();
    return body;
}

} // namespace FlagBodies

namespace Rollout {
namespace rollout_detail {

// The last second a date on the wire can name: 9999-12-31T23:59:59Z.
constexpr double lastSecond = 253'402'300'799.0;

// Only spaces and tabs are trimmed; other whitespace stays and then fails the number parse.
std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The offset is index × every days in seconds, in double: index 2 with every 1.5 adds 2 × 1.5 ×
// 86,400 = 259,200 seconds to start.
double secondsSinceEpoch(Clock::Moment start, std::size_t index, double every) {
    const double startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();
    return startSeconds + static_cast<double>(index) * every * 86'400.0;
}

} // namespace rollout_detail

using namespace rollout_detail;

std::vector<std::int64_t> shares(std::string_view text) {
    std::vector<std::int64_t> out;
    // `start` may reach `text.size()`, so a trailing comma yields a last empty piece, which is
    // dropped, and empty text yields one empty piece; moving `start` past the end once no comma
    // remains ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t comma = text.find(',', start);
        std::string_view piece =
            trimmedBlanks(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        // from_chars takes a "-" but not a "+"; a "+" alone or before another sign is no number.
        std::string_view digits = piece;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        // After one leading "+" is dropped, an empty rest, a second "+", or "+-" is skipped; "+5"
        // and "-5" both reach `from_chars`.
        if (digits.empty() || digits.front() == '+' || (digits.front() == '-' && piece.front() == '+')) continue;
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // A piece counts only when `from_chars` reads all of it without error, so "12abc" and a
        // number too large for 64 bits are skipped.
        if (error == std::errc() && end == digits.data() + digits.size()) out.push_back(value);
    }
    return out;
}

Clock::Moment stepAt(Clock::Moment start, std::size_t index, double every) {
    const double seconds = secondsSinceEpoch(start, index, every);
    // `duration_cast` cuts the seconds to whole milliseconds, truncating toward zero.
    return Clock::Moment(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds)));
}

std::vector<Serve::Step> schedule(const std::vector<std::int64_t>& shares, double every, Clock::Moment start) {
    // Only the last step is checked, since with `every` above 0 it is the latest; the negated <=
    // also rejects a NaN sum.
    if (!shares.empty() && !(secondsSinceEpoch(start, shares.size() - 1, every) <= lastSecond))
        throw CLIError(CLIError::Kind::usage,
                       "--every puts the last step after the year 9999: give fewer days between steps.");
    std::vector<Serve::Step> steps;
    steps.reserve(shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i) steps.push_back({shares[i], stepAt(start, i, every)});
    return steps;
}

} // namespace Rollout
} // namespace morvu
