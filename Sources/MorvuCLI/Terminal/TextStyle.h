#pragma once
// Terminal styling. A style that is off returns every text unchanged, so one rendering serves
// terminals, pipes and files alike.
//
// A style that is on doesn't put escape sequences into the text: it puts marks of its own, which
// hold a key drawn afresh by every process and so can't be written by anything outside it. The
// filter of the layouts (`shown`) keeps those marks and takes every other control character, so
// outside text can never carry a style, whatever bytes it holds; the writers to the terminal
// (`printText`, `Console::writeRaw`, the frame's error line) turn the marks into the escape
// sequences on their way out (`forTerminal`).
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

    // The visible text: the marks of this tool's styles and every SGR sequence (ESC "[" digits-
    // and-semicolons "m") removed.
    static std::string plain(std::string_view text);
    // The visible width: user-perceived characters of the plain text.
    static std::size_t width(std::string_view text);

    // The text as it may reach a person's terminal: every control character but line feed and tab
    // removed by the one filter (Unicode::withoutControls), the marks of this tool's own styles
    // kept. Text without control characters comes back unchanged. The layout (sections, labels,
    // pages, columns) and the message lines pass everything they show through this, so what
    // comes from outside shows no escape of any kind, styled or not.
    static std::string shown(std::string_view text);
    // The text as one line for a person: each line break (LF, VT, FF, CR, NEL, LS, PS; CR LF as
    // one) and each tab becomes one space, then `shown` takes the other control characters. A
    // title, a label, a heading or a table cell shows outside text this way, so that no break
    // ends its line (and starts a forged one) or vanishes and runs two words together. Our
    // styles' marks hold no line break and stay as they are.
    static std::string shownOnOneLine(std::string_view text);

    // The bytes for the terminal: each mark of this tool's styles becomes its SGR sequence, and
    // everything else stays as it is. Every write to standard output or standard error goes
    // through this.
    static std::string forTerminal(std::string_view text);

    // The process-wide style. It starts off; start-up sets `on` once, before any command runs
    // or any other thread starts, and from then on it is only read. Renderers take a style
    // argument instead of reading this; commands pass it in.
    static TextStyle& current();

    bool operator==(const TextStyle&) const = default;

private:
    std::string wrap(std::string_view text, std::string_view open, std::string_view close) const;
};

} // namespace morvu
