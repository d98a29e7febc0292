#pragma once
// How a percentage change of a price lands on one of Apple's price points: which way to move
// (round), whether to prefer a nice price point within a window around the exact value (nice, in
// percent) and which ending a nice price has. The service does the landing; the tool reads the
// settings from the command line or the pricing file with the same rules and words, and writes
// them back as options, a JSON object, query items or the fields of price overrides.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu {

struct PriceLanding {
    static constexpr std::array<std::string_view, 3> rounds{"at-least", "at-most", "closest"};
    static constexpr std::array<std::string_view, 2> endings{"99", "00"};
    // The window the plain --nice option stands for, and the widest one.
    static inline const Decimal niceWithin = Decimal::fromInt(5);
    static inline const Decimal mostNice = Decimal::fromInt(15);

    std::optional<std::string> round;
    std::optional<Decimal> nice;
    std::optional<std::string> ending; // only together with nice

    bool operator==(const PriceLanding&) const = default;

    // From an option's base name (round, nice-within, nice-ending, nice) to what the user wrote.
    using Naming = std::function<std::string(std::string_view)>;
    // The command line's names: "--" and the base name.
    static std::string optionName(std::string_view base);
    // The pricing file's keys: nice-within is nice, nice-ending is ending.
    static std::string fileKey(std::string_view base);

    // The settings as typed, each absent when not given. Throws StoreRefusal, whose rule names
    // the option (or key) through `named`.
    static PriceLanding read(const std::optional<std::string>& round, const std::optional<std::string>& nice,
                             const std::optional<std::string>& ending, const Naming& named = optionName);

    // As command-line options ("--round at-least --nice --nice-ending 99"); empty when nothing is set.
    std::string words() const;
    // The options with a leading space, ready to append to a command line; empty when none.
    std::string flags() const;
    // As the pricing file holds it: {"round":"at-least","nice":true,"ending":"99"}, nice as "3%"
    // when it isn't the plain window.
    Json json() const;
    // As the service takes it: round, nice as a fraction (0.05), ending; only what is set.
    Query query() const;
    // Whether anything is set.
    bool any() const { return round || nice || ending; }
    // Each setting of this landing, or where it has none, the other's.
    PriceLanding over(const std::optional<PriceLanding>& other) const;
    // The override with this landing carried in: a percentage takes the round; a percentage or
    // steps take nice and ending when this landing has a window; prices and keep stay as they are.
    PriceOverride apply(PriceOverride to) const;
};

} // namespace morvu
