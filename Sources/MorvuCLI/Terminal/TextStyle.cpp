#include "MorvuCLI/Terminal/TextStyle.h"

#include <array>
#include <cstdint>
#include <random>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace {

constexpr char escape = '\x1b';

// The SGR codes of one style. Bold and dim both close with "normal intensity"; the colours close
// with the default foreground; reverse video with its own code.
struct Codes {
    std::string_view open, close;
};

constexpr Codes boldCodes{"1", "22"}, dimCodes{"2", "22"}, redCodes{"31", "39"}, greenCodes{"32", "39"},
    amberCodes{"33", "39"}, highlightCodes{"7", "27"};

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

// A mark of our own styles: ESC "_" <key> <codes> ESC "\", the codes being those of the SGR
// sequence it stands for. Should one ever reach a terminal unchanged, it is an application
// command string, which terminals ignore. The key is 128 random bits drawn when the process first
// needs it: nothing outside the process knows it, so no outside text holds a mark.
constexpr std::string_view markOpening = "\x1b_";
constexpr std::string_view markClosing = "\x1b\\";

const std::string& key() {
    static const std::string drawn = [] {
        constexpr std::string_view digits = "0123456789abcdef";
        std::random_device device;
        std::string out;
        for (int word = 0; word < 4; ++word) {
            auto bits = static_cast<std::uint32_t>(device());
            for (int k = 0; k < 8; ++k, bits >>= 4) out += digits[bits & 0xF];
        }
        return out;
    }();
    return drawn;
}

std::string mark(std::string_view codes) {
    std::string out;
    out.reserve(markOpening.size() + key().size() + codes.size() + markClosing.size());
    out.append(markOpening).append(key()).append(codes).append(markClosing);
    return out;
}

bool isCode(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// The length of our mark starting at `at`, or 0 when none starts there; `codes` gets its codes.
std::size_t markLength(std::string_view text, std::size_t at, std::string_view& codes) {
    std::string_view rest = text.substr(at);
    if (!rest.starts_with(markOpening)) return 0;
    rest.remove_prefix(markOpening.size());
    if (!rest.starts_with(key())) return 0;
    rest.remove_prefix(key().size());
    std::size_t end = 0;
    while (end < rest.size() && isCode(rest[end])) ++end;
    if (end == 0 || !rest.substr(end).starts_with(markClosing)) return 0;
    codes = rest.substr(0, end);
    return markOpening.size() + key().size() + end + markClosing.size();
}

std::size_t markLength(std::string_view text, std::size_t at) {
    std::string_view codes;
    return markLength(text, at, codes);
}

// The length of the SGR sequence starting at `at`, or 0 when none starts there.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != escape || text[at + 1] != '[') return 0;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
        char c = text[i];
        if (c == 'm') return i - at + 1;
        if (!isCode(c)) return 0;
    }
    return 0;
}

} // namespace

std::string TextStyle::wrap(std::string_view text, std::string_view open, std::string_view close) const {
    if (!on || text.empty()) return std::string(text);
    std::string out = mark(open);
    out.append(text).append(mark(close));
    return out;
}

std::string TextStyle::bold(std::string_view text) const { return wrap(text, boldCodes.open, boldCodes.close); }
std::string TextStyle::dim(std::string_view text) const { return wrap(text, dimCodes.open, dimCodes.close); }
std::string TextStyle::red(std::string_view text) const { return wrap(text, redCodes.open, redCodes.close); }
std::string TextStyle::green(std::string_view text) const { return wrap(text, greenCodes.open, greenCodes.close); }
std::string TextStyle::amber(std::string_view text) const { return wrap(text, amberCodes.open, amberCodes.close); }
std::string TextStyle::highlight(std::string_view text) const {
    return wrap(text, highlightCodes.open, highlightCodes.close);
}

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
        if (std::size_t ours = markLength(text, i)) {
            i += ours;
        } else if (std::size_t sequence = sequenceLength(text, i)) {
            i += sequence;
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

std::string TextStyle::shown(std::string_view text) {
    constexpr std::string_view kept = "\n\t";
    if (!Unicode::hasControls(text, kept)) return std::string(text);
    // Only our marks pass; every other control character, the ESC of a lookalike among them,
    // goes with the one filter.
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t i = text.find(escape); i != std::string_view::npos; i = text.find(escape, i)) {
        const std::size_t length = markLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        out += Unicode::withoutControls(text.substr(from, i - from), kept);
        out += text.substr(i, length);
        from = i += length;
    }
    out += Unicode::withoutControls(text.substr(from), kept);
    return out;
}

std::string TextStyle::shownOnOneLine(std::string_view text) { return shown(Unicode::lineBreaksAsSpaces(text)); }

std::string TextStyle::forTerminal(std::string_view text) {
    std::size_t first = text.find(markOpening);
    if (first == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    out.append(text.substr(0, first));
    for (std::size_t i = first; i < text.size();) {
        std::string_view codes;
        if (std::size_t length = markLength(text, i, codes)) {
            out.append("\x1b[").append(codes).append("m");
            i += length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

TextStyle& TextStyle::current() {
    static TextStyle style{};
    return style;
}

} // namespace morvu
