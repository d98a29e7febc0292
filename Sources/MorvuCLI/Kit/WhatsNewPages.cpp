/*
 * Reduces version texts to lists of whole numbers so that a What's New page can be matched by the
 * version a person types rather than by its exact text. `versionParts` splits and cleans a
 * version, `sameVersion` compares two of them, and `find` scans the list in order, comparing the
 * platform exactly and the version by its parts.
 */
#include "MorvuCLI/Kit/WhatsNewPages.h"

#include <charconv>

namespace morvu::WhatsNewPages {
namespace {

// Gives 0 for any piece that is not an optional sign followed by digits: "+7" gives 7, "-3" gives
// -3, and "5-beta", "+" or "" give 0.
std::int64_t number(std::string_view piece) {
    const bool sign = !piece.empty() && (piece.front() == '+' || piece.front() == '-');
    const std::string_view digits = piece.substr(sign ? 1 : 0);
    if (digits.empty()) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    // from_chars reads a "-" itself but no "+".
    const std::string_view text = piece.front() == '-' ? piece : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value that does not fit 64 bits makes from_chars report an error, so it also counts as 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

} // namespace

std::vector<std::int64_t> versionParts(std::string_view version) {
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    // With start equal to the size, the remaining piece is empty and is dropped. So "2.5." and
    // "1..2" give 2 5 and 1 2.
    while (start <= version.size()) {
        const std::size_t dot = version.find('.', start);
        const std::string_view piece =
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!piece.empty()) parts.push_back(number(piece));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    while (!parts.empty() && parts.back() == 0) parts.pop_back();
    return parts;
}

bool sameVersion(std::string_view a, std::string_view b) { return versionParts(a) == versionParts(b); }

const WhatsNewPage* find(const WhatsNewList& list, std::string_view platform, std::string_view version) {
    // The wanted parts are worked out once, not again for each page.
    const auto wanted = versionParts(version);
    for (const auto& page : list.pages)
        if (page.platform == platform && versionParts(page.version) == wanted) return &page;
    return nullptr;
}

} // namespace morvu::WhatsNewPages
