#pragma once
// What a Daroro request asks for: the index to follow, how far, between which shares of Apple's
// match, how near counts as at it, zones or each storefront's own share, only cuts or only
// raises, which regions, and how percentages land on Apple's price points. People type shares
// in percent (60 means 60%); the request carries fractions (0.6), converted only in `query`.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/PriceLanding.h"

namespace morvu {

// The indexes the service can follow.
enum class DaroroIndex { morvu, peers, creatorstudio, duolingo, strava, todoist, spotify, netflix, worldbank };

namespace DaroroIndexes {
inline constexpr std::array<DaroroIndex, 9> all{
    DaroroIndex::morvu,   DaroroIndex::peers,   DaroroIndex::creatorstudio, DaroroIndex::duolingo, DaroroIndex::strava,
    DaroroIndex::todoist, DaroroIndex::spotify, DaroroIndex::netflix,       DaroroIndex::worldbank};

// The service's word for the index.
std::string_view rawValue(DaroroIndex index);
// Its name for people: "morvu Global Price Index", "World Bank".
std::string_view name(DaroroIndex index);
// The word exactly as the service writes it; nothing for any other text.
std::optional<DaroroIndex> fromRaw(std::string_view text);
// The index as a person types it: lower-cased, every character but a letter dropped (World
// Bank, world-bank and worldbank2 all read as worldbank).
std::optional<DaroroIndex> typed(std::string_view text);
// Every word as an "or" list: "morvu, peers, … netflix or worldbank".
const std::string& words();
} // namespace DaroroIndexes

struct DaroroAsk {
    // The ranges, in percent, both ends included.
    struct Range {
        double lowest;
        double highest;
    };
    static constexpr Range strengths{0, 150};
    static constexpr Range floors{10, 100};
    static constexpr Range caps{100, 200};
    static constexpr Range tolerances{0, 50};

    std::optional<DaroroIndex> index{};
    std::optional<double> strength{}; // in percent
    std::optional<double> floor{};
    std::optional<double> cap{};
    std::optional<double> tolerance{};
    bool exact = false;
    std::optional<std::string> only{}; // "lower" or "raise"
    std::optional<std::vector<std::string>> countries{};
    PriceLanding landing{};

    bool operator==(const DaroroAsk&) const = default;

    // Whether anything differs from the empty ask (the landing included).
    bool any() const;

    // One typed percentage option: trimmed, digits with an optional fraction and "%", within the
    // range. Throws StoreRefusal "--<name> is a percentage from <lowest> to <highest>".
    static double percent(std::string_view text, std::string_view name, Range range);
    // A percent number as people read it: "60%", "62.5%".
    static std::string typed(double percent);

    // The asked options as command-line words, so a suggested command asks the same; empty for
    // the empty ask.
    std::string words() const;
    // The request's query items for the product: shares as fractions ("0.6", "1.0").
    Query query(std::string_view product) const;
};

} // namespace morvu
