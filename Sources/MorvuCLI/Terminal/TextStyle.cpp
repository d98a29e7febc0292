#include "MorvuCLI/Terminal/TextStyle.h"

#include <array>
#include <vector>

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
constexpr std::array<Codes, 6> ownStyles{boldCodes, dimCodes, redCodes, greenCodes, amberCodes, highlightCodes};
// The closing codes; a style's kind is the index of its closing code here.
constexpr std::array<std::string_view, 3> closings{"22", "39", "27"};

std::size_t kindOf(std::string_view close) {
    for (std::size_t k = 0; k < closings.size(); ++k)
        if (closings[k] == close) return k;
    return closings.size();
}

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

std::string TextStyle::shown(std::string_view text) {
    constexpr std::string_view kept = "\n\t";
    if (!Unicode::hasControls(text, kept)) return std::string(text);

    // Pair the tool's own sequences: each closing code ends the earliest opening of its kind that
    // is still open. Our own styles always pair up (bold(dim(x)) is 1, 2, x, 22, 22), and a lone
    // opening inside one of them, red(outside), is the outside one that goes. What finds no
    // partner stays text for the filter, which takes its ESC.
    struct Sequence {
        std::size_t at, length;
        bool paired = false;
    };
    struct Openings {
        std::vector<std::size_t> at; // indexes into sequences, in order
        std::size_t next = 0;        // the earliest that is still open
    };
    std::vector<Sequence> sequences;
    std::array<Openings, closings.size()> open;
    for (std::size_t i = text.find(escape); i != std::string_view::npos; i = text.find(escape, i + 1)) {
        const std::size_t length = sequenceLength(text, i);
        if (length == 0) continue;
        const std::string_view code = text.substr(i + 2, length - 3);
        if (std::size_t kind = kindOf(code); kind < closings.size()) {
            Openings& openings = open[kind];
            if (openings.next == openings.at.size()) continue;
            sequences[openings.at[openings.next++]].paired = true;
            sequences.push_back({i, length, true});
            continue;
        }
        for (const auto& style : ownStyles)
            if (style.open == code) {
                open[kindOf(style.close)].at.push_back(sequences.size());
                sequences.push_back({i, length});
                break;
            }
    }

    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (const auto& sequence : sequences) {
        if (!sequence.paired) continue;
        out += Unicode::withoutControls(text.substr(from, sequence.at - from), kept);
        out += text.substr(sequence.at, sequence.length);
        from = sequence.at + sequence.length;
    }
    out += Unicode::withoutControls(text.substr(from), kept);
    return out;
}

TextStyle& TextStyle::current() {
    static TextStyle style{};
    return style;
}

} // namespace morvu
