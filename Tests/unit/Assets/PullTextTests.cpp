/*
 * Checks the lines PullText::lines prints after a pull: a head row counting the displays written
 * and those unchanged, one row per display, and a hint naming the pulled.json files to commit,
 * with style marks only when a styled TextStyle is given.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Assets/PullText.h"

namespace morvu::PullTextTests {
namespace {

using Lines = std::vector<std::string>;

const TextStyle plain{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // Turns each style mark into its escape sequence, so expectations can name the raw codes.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

TEST(PullText, HeadRowsAndWhatToCommit) {
    EXPECT_EQ(PullText::lines({{"en-US", "iPhone 6.9\""}}, "1.2", 0, {AssetKind::previews}, plain),
              (Lines{"\u2713 Wrote 1 display of 1.2:", "  en-US  iPhone 6.9\"",
                     "Commit metadata/previews/pulled.json with them."}));
    // With no rows, "displays" stays plural and the unchanged count shows in parentheses.
    EXPECT_EQ(PullText::lines({}, "1.2", 3, {AssetKind::searchResults}, plain),
              (Lines{"\u2713 Wrote 0 displays of 1.2 (3 unchanged):", "Commit metadata/search-results/pulled.json with them."}));
    // Given header first, the hint still names screenshots first, and two kinds share one sentence
    // with both folders.
    auto lines = terminal(PullText::lines({{"a"}, {"b"}}, "1.2", 2, {AssetKind::header, AssetKind::screenshots}, styled));
    EXPECT_EQ(lines.front(), "\x1b[32m\u2713\x1b[39m Wrote 2 displays of 1.2 \x1b[2m(2 unchanged)\x1b[22m:");
    EXPECT_EQ(lines.back(), "\x1b[2mCommit the pulled.json in metadata/screenshots/ and header/.\x1b[22m");
}

} // namespace
} // namespace morvu::PullTextTests
