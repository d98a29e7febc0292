#include "MorvuCLI/Terminal/TextStyle.h"

#include <array>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace {

constexpr char escape = '\x1b';

// Bold and dim both close with "normal intensity"; the colours close with the default foreground.
struct Marker {
    std::string_view symbol; // UTF-8 of the one symbol; a space follows it in the line
    std::string (TextStyle::*paint)(std::string_view) const;
};

// Tried in this order; only the symbol is styled.
const std::array<Marker, 5> markers{{
    {"\u2713", &TextStyle::green}, // done
    {"\u2717", &TextStyle::red},   // failed
    {"!", &TextStyle::amber},      // warning
    {"\u00B7", &TextStyle::dim},   // note
    {"\u25CF", &TextStyle::amber}, // waiting
}};

// The length of the SGR sequence starting at `at`, or 0 when none starts there.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != escape || text[at + 1] != '[') return 0;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
        char c = text[i];
        if (c == 'm') return i - at + 1;
        if (!((c >= '0' && c <= '9') || c == ';')) return 0;
    }
    return 0;
}

} // namespace

std::string TextStyle::wrap(std::string_view text, std::string_view open, std::string_view close) const {
    if (!on || text.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + open.size() + close.size() + 6);
    out.append("\x1b[").append(open).append("m").append(text).append("\x1b[").append(close).append("m");
    return out;
}

std::string TextStyle::bold(std::string_view text) const { return wrap(text, "1", "22"); }
std::string TextStyle::dim(std::string_view text) const { return wrap(text, "2", "22"); }
std::string TextStyle::red(std::string_view text) const { return wrap(text, "31", "39"); }
std::string TextStyle::green(std::string_view text) const { return wrap(text, "32", "39"); }
std::string TextStyle::amber(std::string_view text) const { return wrap(text, "33", "39"); }
std::string TextStyle::highlight(std::string_view text) const { return wrap(text, "7", "27"); }

std::string TextStyle::line(std::string_view text) const {
    if (!on) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view one = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (one.starts_with("Next: ") || one.starts_with("Undo: ")) {
            out += dim(one);
        } else {
            bool styled = false;
            for (const auto& marker : markers) {
                if (one.size() > marker.symbol.size() && one.starts_with(marker.symbol) &&
                    one[marker.symbol.size()] == ' ') {
                    out += (this->*marker.paint)(marker.symbol);
                    out += one.substr(marker.symbol.size());
                    styled = true;
                    break;
                }
            }
            if (!styled) out += one;
        }
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string TextStyle::plain(std::string_view text) {
    std::size_t first = text.find(escape);
    if (first == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    out.append(text.substr(0, first));
    for (std::size_t i = first; i < text.size();) {
        if (std::size_t length = sequenceLength(text, i)) {
            i += length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::size_t TextStyle::width(std::string_view text) {
    if (text.find(escape) == std::string_view::npos) return Unicode::graphemeCount(text);
    return Unicode::graphemeCount(plain(text));
}

TextStyle& TextStyle::current() {
    static TextStyle style{};
    return style;
}

} // namespace morvu
