#pragma once
// The twenty largest storefronts in a fixed order. Country lists put them first and, when a list
// is long, show only them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morvu::TopMarkets {

inline constexpr std::array<std::string_view, 20> bySize{
    "us", "cn", "jp", "gb", "kr", "de", "fr", "ca", "au", "br",
    "it", "es", "mx", "in", "nl", "tw", "hk", "se", "ch", "dk"};

// The position of a storefront code among `bySize`, letter case ignored; none for any other
// code (a three-letter territory code never ranks).
std::optional<int> rank(std::string_view code);

// Whether a comes before b: ranked codes first by rank, then the others in plain byte order of
// the codes as they are (upper case before lower case).
bool before(std::string_view a, std::string_view b);

// The items with the top markets first, in `bySize` order, then every other item by its code.
// Items with equal codes keep their order.
template <class T, class Key> std::vector<T> sorted(std::vector<T> items, Key key) {
    std::stable_sort(items.begin(), items.end(), [&key](const T& a, const T& b) {
        const auto& ka = key(a);
        const auto& kb = key(b);
        return before(std::string_view(ka), std::string_view(kb));
    });
    return items;
}

template <class T> struct Shortened {
    std::vector<T> listed;
    std::int64_t more = 0;
};

// With `all`, or with no more than `shown` items, every item; otherwise only the items of the
// top markets, in their given order, and how many were left out. `shown` is a threshold, not a
// length.
template <class T, class Key> Shortened<T> shortened(std::vector<T> items, bool all, std::int64_t shown, Key key) {
    if (all || static_cast<std::int64_t>(items.size()) <= shown) return {std::move(items), 0};
    Shortened<T> out;
    for (auto& item : items) {
        const auto& k = key(item);
        if (rank(std::string_view(k))) out.listed.push_back(std::move(item));
    }
    out.more = static_cast<std::int64_t>(items.size() - out.listed.size());
    return out;
}

} // namespace morvu::TopMarkets
