// An app's flags for people and as rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Kit/FlagListText.h"
#include "MorvuCLI/Kit/Kit.h"
#include "support/Decoding.h"
#include "support/Moments.h"

namespace FlagListTextTests {

using namespace morvu;
using Lines = std::vector<std::string>;

namespace {

using morvu::test::at;
using morvu::test::read;

// A fixed moment passed to every rendering, so the output never depends on the clock.
const Moment now = at("2025-03-05T20:00:00Z");

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// One flag on for everyone, one switched off that has a TestFlight override, and one string flag
// split 10% blue, otherwise green, that has a TestFlight value.
const char* const threeFlags = R"({"flags":[
    {"key":"beta","type":"bool","serve":{"value":true}},
    {"key":"killed","type":"bool","off":true,"serve":{"value":false},"testFlight":{"value":true}},
    {"key":"color","type":"string","serve":{"value":"blue","percent":10,"otherwise":"green"},
     "testFlight":{"value":"red"},"default":"green"}]})";

std::string spaces(std::size_t n) { return std::string(n, ' '); }

} // namespace

TEST(FlagListText, NoFlagsYet) {
    EXPECT_EQ(MorvuKitText::flags(read<FlagList>(R"({"flags":[]})"), TextStyle{}, now),
              (Lines{"No flags yet.", "Make one with morvu kit flags create <key>."}));
    EXPECT_EQ(terminal(MorvuKitText::flags(read<FlagList>(R"({"flags":[]})"), TextStyle{true}, now))[1],
              "\x1b[2mMake one with morvu kit flags create <key>.\x1b[22m");
}

TEST(FlagListText, OneAlignedRowAFlagUnderADimHeader) {
    const auto list = read<FlagList>(threeFlags);
    // Columns pad to their widest cell plus two spaces. The color flag's store cell is 28
    // characters, so that column is 30 wide, and the header's App Store, 9 long, takes 21 spaces.
    // An off flag reads off for everyone, and off in TestFlight despite its override. A flag with
    // no override shows "as the App Store". The last column is not padded.
    EXPECT_EQ(MorvuKitText::flags(list, TextStyle{}, now),
              (Lines{"  Flag    Type    App Store" + spaces(21) + "TestFlight",
                     "\u25CF beta    bool    on" + spaces(28) + "as the App Store",
                     "\u25CF killed  bool    off for everyone" + spaces(14) + "off",
                     "\u25CF color   string  \"blue\" for 10%, else \"green\"  \"red\""}));
    const auto styled = terminal(MorvuKitText::flags(list, TextStyle{true}, now));
    EXPECT_EQ(styled[0], "\x1b[2m  Flag    Type    App Store" + spaces(21) + "TestFlight\x1b[22m");
    // Five bytes of escape, the 3-byte mark, five bytes of reset, a space and killed make 20.
    EXPECT_EQ(styled[2].substr(0, 20), "\x1b[31m\u25CF\x1b[39m killed") << "an off flag's mark is red";
}

TEST(FlagListText, KeysAndValuesFromTheServiceAreShownWithoutControls) {
    const auto list = read<FlagList>(R"({"flags":[{"key":"a\u001b[31mb","type":"str\u0007ing","serve":{"value":"x\u001by"}}]})");
    const auto lines = MorvuKitText::flags(list, TextStyle{}, now);
    // ESC and BEL are dropped from what is shown, so the bracketed rest of each sequence appears
    // as plain text.
    EXPECT_EQ(lines[1], "\u25CF a[31mb  string  \"xy\"       as the App Store");
    EXPECT_EQ(MorvuKitText::flagsTable(list).rows[0][0], "a\x1b[31mb") << "rows keep the key as sent";
}

TEST(FlagListText, RowsHoldTheValuesAsTheServiceSentThem) {
    const auto table = MorvuKitText::flagsTable(read<FlagList>(threeFlags));
    EXPECT_EQ(table.header,
              (std::vector<std::string>{"Key", "Type", "Off", "App Store", "Percent", "Otherwise", "TestFlight", "Default"}));
    ASSERT_EQ(table.rows.size(), 3u);
    // Bool values read on or off and other values read as JSON, with strings quoted; Off reads yes
    // or no. A missing percent, otherwise, TestFlight value or default leaves its cell empty. The
    // killed row keeps its TestFlight value as on.
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"beta", "bool", "no", "on", "", "", "", ""}));
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"killed", "bool", "yes", "off", "", "", "on", ""}));
    EXPECT_EQ(table.rows[2],
              (std::vector<std::string>{"color", "string", "no", "\"blue\"", "10", "\"green\"", "\"red\"", "\"green\""}));
    EXPECT_TRUE(MorvuKitText::flagsTable(read<FlagList>(R"({"flags":[]})")).rows.empty());
}

} // namespace FlagListTextTests
