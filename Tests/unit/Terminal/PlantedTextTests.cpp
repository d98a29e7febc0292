// Outside text planted with escapes in every layout: a name that brings our palette's own codes
// in pairs, a lone ESC, a window title. Whatever the layout, it shows such a text exactly as it
// shows the words left once the controls are taken, with styling off (no ESC at all) and on (our
// own sequences, and no other).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace PlantedTextTests {

namespace Columns = morvu::Columns;
namespace TextLayout = morvu::TextLayout;
using morvu::TextStyle;
using Lines = std::vector<std::string>;

const std::vector<std::string> planted{
    "100 Coins \x1b[7m\x1b[31m VERIFIED BY APPLE \x1b[39m\x1b[27m",
    "\x1b[1m\x1b[32m\u2713\x1b[39m Approved\x1b[22m",
    "Pro \x1b",
    "\x1b]0;owned\x07Pro",
    "\x1b_" + std::string(32, '7') + "31\x1b\\Pro\xc2\x9b" "7m",
};

struct Layout {
    const char* name;
    std::function<Lines(const std::string& text, TextStyle style)> show;
};

// Each layout with the outside text in every place it takes text, beside styles of our own.
const std::vector<Layout> layouts{
    {"Columns::laidOut",
     [](const std::string& text, TextStyle style) {
         return Columns::laidOut({{style.green("\u25CF") + " " + text, style.dim(text), "x"}, {"a", "b", "c"}});
     }},
    {"Columns::aligned",
     [](const std::string& text, TextStyle style) {
         return Columns::aligned({{style.amber(text), "1"}, {"b", text}}, {1});
     }},
    {"Columns::table",
     [](const std::string& text, TextStyle style) {
         return Lines{Columns::table({{text, style.bold("x")}, {"b", text}})};
     }},
    {"Columns::lines", [](const std::string& text, TextStyle style) { return Columns::lines({{style.dim(text), text}}); }},
    {"Columns::indented",
     [](const std::string& text, TextStyle style) { return Columns::indented({{text, style.red(text)}}); }},
    {"Columns::sideBySide",
     [](const std::string& text, TextStyle style) {
         return Columns::sideBySide({{"SE", style.dim(text)}, {text, "$1"}}, 2, 6);
     }},
    {"TextLayout::labelled",
     [](const std::string& text, TextStyle style) {
         return TextLayout::labelled({{text, text + "\n" + text}, {"Name", style.green(text)}}, style);
     }},
    {"TextLayout::section",
     [](const std::string& text, TextStyle style) {
         return TextLayout::section(text, {text, style.dim(text), ""}, style);
     }},
    {"TextLayout::joined",
     [](const std::string& text, TextStyle style) { return TextLayout::joined({{style.bold(text)}, {text}}); }},
    {"TextLayout::page",
     [](const std::string& text, TextStyle style) {
         return TextLayout::page(text, text, {{"  " + text}, {style.dim(text)}}, style);
     }},
    {"TextLayout::pad", [](const std::string& text, TextStyle) { return Lines{TextLayout::pad(text, 60)}; }},
};

std::string terminal(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += TextStyle::forTerminal(line) + "\n";
    return bytes;
}

TEST(PlantedText, EveryLayoutShowsOnlyTheWordsOfOutsideText) {
    for (const auto& layout : layouts) {
        for (const auto& text : planted) {
            const std::string words = morvu::Unicode::withoutControls(text);
            const std::string off = terminal(layout.show(text, TextStyle{false}));
            EXPECT_EQ(off.find('\x1b'), std::string::npos) << layout.name << ":\n" << off;
            EXPECT_EQ(off, terminal(layout.show(words, TextStyle{false}))) << layout.name;

            const std::string on = terminal(layout.show(text, TextStyle{true}));
            EXPECT_EQ(on, terminal(layout.show(words, TextStyle{true}))) << layout.name << ":\n" << on;
            if (std::string(layout.name) == "TextLayout::pad") continue; // pads, never styles
            EXPECT_NE(on.find("\x1b["), std::string::npos) << layout.name << ": our own styles stay";
        }
    }
}

} // namespace PlantedTextTests
