#pragma once
// Terminal styling with SGR escape sequences. A style that is off returns every text unchanged,
// so one rendering serves terminals, pipes and files alike.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvu {

struct TextStyle {
    bool on = false;

    std::string bold(std::string_view text) const;
    std::string dim(std::string_view text) const;
    std::string red(std::string_view text) const;
    std::string green(std::string_view text) const;
    std::string amber(std::string_view text) const;
    std::string highlight(std::string_view text) const; // reverse video

    // Styles a message line by line: "Next: " and "Undo: " lines are dimmed whole, and a line
    // that starts with a marker ("✓ ", "✗ ", "! ", "· ", "● ") gets its symbol coloured.
    std::string line(std::string_view text) const;

    // The text with every SGR sequence (ESC "[" digits-and-semicolons "m") removed.
    static std::string plain(std::string_view text);
    // The visible width: user-perceived characters of the plain text.
    static std::size_t width(std::string_view text);

    // The text as it may reach a person's terminal: every control character but line feed and tab
    // removed by the one filter (Unicode::withoutControls), except the escapes of this tool's own
    // styles where they stand in pairs, an opening code with a closing code of its kind after it.
    // Outside text can't be told from ours by its bytes, but a lone or foreign sequence is never
    // kept, so whatever stays closes again within the text: no title, cursor move or colour
    // outlives it. Text without control characters comes back unchanged. The layout (sections,
    // labels, pages, columns) and the message lines pass everything they show through this.
    static std::string shown(std::string_view text);

    // The process-wide style. It starts off; start-up sets `on` once, before any command runs
    // or any other thread starts, and from then on it is only read. Renderers take a style
    // argument instead of reading this; commands pass it in.
    static TextStyle& current();

    bool operator==(const TextStyle&) const = default;

private:
    std::string wrap(std::string_view text, std::string_view open, std::string_view close) const;
};

} // namespace morvu
