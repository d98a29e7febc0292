/*
 * Checks how the kit's What's New commands put pages into words and how a page is found by
 * platform and version. Each test decodes a JSON list with read and hands it to MorvuKitText or
 * WhatsNewPages. It then compares the result with literal expected text, or with the page that
 * should be picked. For styled runs, the output goes through terminal first, so the style marks
 * appear as escape sequences in the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Kit/WhatsNewList.h"
#include "MorvuCLI/Kit/WhatsNewPages.h"
#include "MorvuCLI/Kit/WhatsNewText.h"
#include "support/Decoding.h"

namespace WhatsNewTextTests {

using morvu::TextStyle;
using morvu::WhatsNewList;
namespace MorvuKitText = morvu::MorvuKitText;
namespace WhatsNewPages = morvu::WhatsNewPages;

namespace {

using morvu::test::read;

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // The vector is taken by value so each line can be rewritten in place and the copy returned.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    // Every line, the last one included, gets its own newline, so the expected text for N lines
    // ends in "\n".
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// The three pages cover the live, scheduled and draft statuses, and the three forms of testFlight:
// true, absent and null. The first id is upper case so the table test can show it lowered.
const char* const threePages = R"({"pages":[
  {"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","platform":"ios","version":"2.5","url":"https://pages.example/a","status":"live","testFlight":true},
  {"id":"1a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","platform":"macos","version":"2.0","url":"https://pages.example/b","status":"scheduled"},
  {"id":"2a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d","platform":"ios","version":"1.9","url":"https://pages.example/c","status":"draft","testFlight":null}
]})";

} // namespace

TEST(WhatsNewText, PagesForPeople) {
    // Without style, a live or scheduled page gets a filled dot and a draft gets a hollow one.
    // Platform names are padded to one width, and a true testFlight adds "in TestFlight". A
    // scheduled page says when it is published. A blank line and a hint close the listing.
    EXPECT_EQ(joined(MorvuKitText::pages(read<WhatsNewList>(threePages), TextStyle{false})),
              "\u25CF iOS    2.5  live                       in TestFlight\n"
              "\u25CF macOS  2.0  published once 2.0 is out\n"
              "\u25CB iOS    1.9  draft\n"
              "\n"
              "Each page goes by its version (and --platform macos for the Mac's).\n");
    // With style on, the dots of the live and scheduled pages get different escape sequences and
    // the draft's dot is dimmed. Only the start of each line is checked.
    const auto styled = terminal(MorvuKitText::pages(read<WhatsNewList>(threePages), TextStyle{true}));
    EXPECT_TRUE(styled[0].starts_with("\x1b[32m\u25CF\x1b[39m iOS")) << styled[0];
    EXPECT_TRUE(styled[1].starts_with("\x1b[33m\u25CF\x1b[39m macOS")) << styled[1];
    EXPECT_TRUE(styled[2].starts_with("\x1b[2m\u25CB\x1b[22m iOS")) << styled[2];
    // An empty list gives two lines instead of a table, and only the second, the upload hint, is
    // dimmed.
    EXPECT_EQ(terminal(MorvuKitText::pages(read<WhatsNewList>(R"({"pages":[]})"), TextStyle{true})),
              (std::vector<std::string>{"No pages yet.",
                                        "\x1b[2mUpload one with morvu kit whats-new upload <folder> --version "
                                        "<version>.\x1b[22m"}));
}

TEST(WhatsNewText, TableRowsWithLowerCaseIds) {
    const auto table = MorvuKitText::pagesTable(read<WhatsNewList>(threePages));
    EXPECT_EQ(table.header, (std::vector<std::string>{"Platform", "Version", "Status", "TestFlight", "Address", "Page ID"}));
    // This is an ASSERT so that the indexing below never runs past a shorter result.
    ASSERT_EQ(table.rows.size(), 3u);
    // The table lowers the upper-case id of the first page and turns a true testFlight into "yes".
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"ios", "2.5", "live", "yes", "https://pages.example/a",
                                                       "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"}));
    EXPECT_EQ(table.rows[1][2], "scheduled");
    // A null testFlight reads "no".
    EXPECT_EQ(table.rows[2][3], "no");
    // Decoding refuses a page whose id is "page-1" rather than the hyphenated hex form the other
    // ids have.
    morvu::test::expectRefused<WhatsNewList>(
        R"({"pages":[{"id":"page-1","platform":"ios","version":"1","url":"u","status":"live"}]})");
}

TEST(WhatsNewText, UploadDoneTexts) {
    // A page that isn't a draft gets a line about sign-ins that keep it a draft. The iOS "Next"
    // command carries no platform option.
    EXPECT_EQ(MorvuKitText::pageUploaded("ios", "2.5", false, TextStyle{false}),
              "\u2713 Uploaded the iOS 2.5 page, published once 2.5 is out.\n"
              "A sign-in that asks about every change keeps it a draft, to publish by hand.\n"
              "Next: morvu kit whats-new testflight 2.5 on");
    // A draft upload drops the sign-in line. macOS adds --platform macos to the "Next" command.
    EXPECT_EQ(MorvuKitText::pageUploaded("macos", "3.0.1", true, TextStyle{false}),
              "\u2713 Uploaded the macOS 3.0.1 page as a draft.\n"
              "Next: morvu kit whats-new testflight 3.0.1 on --platform macos");
    // With style on, the sign-in sentence is dimmed as a whole.
    EXPECT_NE(TextStyle::forTerminal(MorvuKitText::pageUploaded("ios", "2.5", false, TextStyle{true}))
                  .find("\x1b[2mA sign-in that asks about every change keeps it a draft, to publish by hand.\x1b[22m"),
              std::string::npos);
}

TEST(WhatsNewPages, VersionsMatchByTheirParts) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Per these cases, versions split on dots and compare part by part as numbers, and missing or
    // empty parts count as zero, so "1.10" differs from "1.1". A part that isn't all digits after
    // an optional leading plus, or that overflows, matches zero. That is why "2.5-beta" matches
    // "2.0", "2. 5" matches "2", and "99999999999999999999.1" matches "0.1".
    for (const auto& c : std::vector<Case>{
             {"2.5", "2.5.0", true},   {"2.5", "02.5", true},     {"2.5", "2.05", true},
             {"2..5", ".2.5.", true},  {"2.5", "2.5.1", false},   {"2.5-beta", "2", true},
             {"2.5-beta", "2.0", true}, {"", "0.0", true},        {"0", "", true},
             {"+2.5", "2.5", true},    {"-2.5", "2.5", false},    {"+-2.5", "0.5", true},
             {"99999999999999999999.1", "0.1", true}, {"2. 5", "2", true}, {"1.10", "1.1", false},
         })
        EXPECT_EQ(WhatsNewPages::sameVersion(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(WhatsNewPages, TheFirstPageOfThePlatformWithThatVersion) {
    const auto list = read<WhatsNewList>(R"({"pages":[
      {"id":"00000000-0000-4000-8000-000000000001","platform":"macos","version":"2.5","url":"u","status":"live"},
      {"id":"00000000-0000-4000-8000-000000000002","platform":"iOS","version":"2.5","url":"u","status":"live"},
      {"id":"00000000-0000-4000-8000-000000000003","platform":"ios","version":"2.5","url":"u","status":"live"},
      {"id":"00000000-0000-4000-8000-000000000004","platform":"ios","version":"2.5.0","url":"u","status":"draft"}]})");
    // The platform must match exactly, so the "iOS" page is skipped. Among the matching pages the
    // first in list order wins, so page 3 is picked over page 4 even though page 4's "2.5.0"
    // matches the query literally.
    const auto* ios = WhatsNewPages::find(list, "ios", "2.5.0");
    ASSERT_NE(ios, nullptr);
    EXPECT_EQ(ios->id.text, "00000000-0000-4000-8000-000000000003");
    // "02.5" reaches the macOS "2.5" page through sameVersion.
    const auto* mac = WhatsNewPages::find(list, "macos", "02.5");
    ASSERT_NE(mac, nullptr);
    EXPECT_EQ(mac->id.text, "00000000-0000-4000-8000-000000000001");
    // A lookup with no matching page, or on an empty list, returns nullptr rather than throwing.
    EXPECT_EQ(WhatsNewPages::find(list, "ios", "2.6"), nullptr);
    EXPECT_EQ(WhatsNewPages::find(read<WhatsNewList>(R"({"pages":[]})"), "ios", "2.5"), nullptr);
}

} // namespace WhatsNewTextTests
