/*
 * Checks that the experiments answer decodes into ExperimentList and how MorvuKitText renders it:
 * as blocks of aligned lines for people, plain or styled, and as a flat table with one row per
 * goal. Every test reads the fixture three, which holds one experiment in each state. terminal
 * turns style marks into escape sequences, and joined lets a whole plain block be compared as one
 * string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/ExperimentList.h"
#include "MorvuCLI/Kit/ExperimentText.h"
#include "support/Decoding.h"

namespace ExperimentTextTests {

using morvu::ExperimentList;
using morvu::TextStyle;
namespace MorvuKitText = morvu::MorvuKitText;

namespace {

ExperimentList read(const std::string& json) { return morvu::test::read<ExperimentList>(json); }

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    // Every line gets a newline, the last one included, so a blank separator line shows as two
    // newlines in a row in the expected text.
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// An ended experiment (its winner counts even while `waiting`), a waiting one without variants,
// and a running one whose second variant has one goal more than the first.
const char* const three = R"({"experiments":[
  {"key":"onboarding","winner":"short","waiting":true,"live":[
    {"name":"control","people":1234,"goals":[{"kind":"trial","name":"Free week","reached":300,"conversion":0.25},
                                            {"kind":"paid","reached":12,"conversion":0.575,"chanceToBeatControl":0.81}]},
    {"name":"short","people":1300,"goals":[{"kind":"trial","reached":330},
                                          {"kind":"paid","reached":20,"chanceToBeatControl":0.81}]}]},
  {"key":"paywall","waiting":true,"live":[]},
  {"key":"icons","winner":null,"live":[
    {"name":"a","people":5,"goals":[{"kind":"revenue","name":"Annual plan","reached":1,"conversion":0.2}]},
    {"name":"b","people":7,"goals":[{"kind":"revenue","reached":2,"conversion":0.125},{"kind":"x","reached":0}]},
    {"name":"c","people":0,"goals":[]}]}
]})";

} // namespace

TEST(ExperimentModels, ReadTheServicesAnswerStrictly) {
    EXPECT_TRUE(read(R"({"experiments":[]})").experiments.empty());
    const auto list = read(three);
    ASSERT_EQ(list.experiments.size(), 3u);
    // The first experiment has a winner and is also waiting, yet it comes out ended, so a winner
    // outranks waiting; a null winner with no waiting member counts as running.
    EXPECT_EQ(list.experiments[0].state(), morvu::Experiment::State::ended);
    EXPECT_EQ(list.experiments[1].state(), morvu::Experiment::State::waiting);
    EXPECT_EQ(list.experiments[2].state(), morvu::Experiment::State::running);
    // A trial goal is labelled Trial whatever its name; a revenue goal takes its name when one is
    // given and falls back to its kind otherwise.
    EXPECT_EQ(list.experiments[0].live[0].goals[0].label(), "Trial") << "trial has its own title, whatever its name";
    EXPECT_EQ(list.experiments[2].live[0].goals[0].label(), "Annual plan");
    EXPECT_EQ(list.experiments[2].live[1].goals[0].label(), "revenue");
    // An absent conversion decodes as an empty optional, not as zero.
    EXPECT_FALSE(list.experiments[0].live[1].goals[0].conversion.has_value());
    EXPECT_DOUBLE_EQ(*read(R"({"experiments":[{"key":"k","live":[{"name":"v","people":1,"goals":[
        {"kind":"paid","reached":1,"conversion":1}]}]}]})").experiments[0].live[0].goals[0].conversion, 1.0);

    // Each text breaks one rule: no experiments member, an experiment without live, a fractional
    // reached of 2.5, or waiting given as a string.
    for (const char* bad : {R"({})", R"({"experiments":[{"key":"k"}]})",
                            R"({"experiments":[{"key":"k","live":[{"name":"v","people":1,"goals":[{"kind":"paid","reached":2.5}]}]}]})",
                            R"({"experiments":[{"key":"k","waiting":"yes","live":[]}]})"})
        morvu::test::expectRefused<ExperimentList>(bad);
}

TEST(ExperimentText, BlocksForPeople) {
    // Conversions show as whole percentages, 0.25 as 25% and 0.575 as 58%, with an en dash where
    // one is absent; user counts are grouped, 1234 as 1,234. Paywall has no variants and gets no
    // table, and variant c with no goals stops after its count. Variant b's second goal still adds
    // a dash beyond the single goal column the header names.
    EXPECT_EQ(joined(MorvuKitText::experiments(read(three), TextStyle{false})),
              "\u25CB onboarding  ended, short won\n"
              "  Variant  Users  Trial  Paid\n"
              "  control  1,234  25%    58%, 81% to beat the control\n"
              "  short    1,300  \u2013      \u2013, 81% to beat the control\n"
              "\n"
              "\u25CF paywall  waiting for another to end\n"
              "\n"
              "\u25CF icons  running\n"
              "  Variant  Users  Annual plan\n"
              "  a        5      20%\n"
              "  b        7      12%          \u2013\n"
              "  c        0\n");
    EXPECT_EQ(MorvuKitText::experiments(read(R"({"experiments":[]})"), TextStyle{false}),
              std::vector<std::string>{"No experiments yet: they start once the app's code ships one."});
}

TEST(ExperimentText, StylesMarksKeysAndTheHeader) {
    const auto lines = terminal(MorvuKitText::experiments(read(three), TextStyle{true}));
    EXPECT_EQ(lines[0], "\x1b[2m\u25CB\x1b[22m \x1b[1monboarding\x1b[22m  ended, short won");
    EXPECT_EQ(lines[1], "  \x1b[2mVariant  Users  Trial  Paid\x1b[22m");
    // Index 5 is paywall and index 7 is icons, since 4 and 6 are blank separators. Escape 33
    // colours the waiting mark yellow and 32 colours the running mark green, while the ended mark
    // is only dimmed.
    EXPECT_TRUE(lines[5].starts_with("\x1b[33m\u25CF\x1b[39m \x1b[1mpaywall")) << lines[5];
    EXPECT_TRUE(lines[7].starts_with("\x1b[32m\u25CF\x1b[39m \x1b[1micons")) << lines[7];
}

TEST(ExperimentText, TableRowsForEveryGoal) {
    const auto table = MorvuKitText::experimentsTable(read(three));
    EXPECT_EQ(table.header, (std::vector<std::string>{"Experiment", "State", "Winner", "Variant", "Users", "Goal",
                                                      "Reached", "Conversion", "Chance to Beat Control"}));
    using Row = std::vector<std::string>;
    // There is one row per goal of each variant. Paywall, with no variants, still gets a row
    // holding only its key and state, and c, with no goals, gets a row with empty goal cells.
    // Numbers stay raw: 1234 is not grouped, and 0.25 shows as 0.2500.
    EXPECT_EQ(table.rows, (std::vector<Row>{
                              {"onboarding", "ended", "short", "control", "1234", "Trial", "300", "0.2500", ""},
                              {"onboarding", "ended", "short", "control", "1234", "Paid", "12", "0.5750", "0.8100"},
                              {"onboarding", "ended", "short", "short", "1300", "Trial", "330", "", ""},
                              {"onboarding", "ended", "short", "short", "1300", "Paid", "20", "", "0.8100"},
                              {"paywall", "waiting", "", "", "", "", "", "", ""},
                              {"icons", "running", "", "a", "5", "Annual plan", "1", "0.2000", ""},
                              {"icons", "running", "", "b", "7", "revenue", "2", "0.1250", ""},
                              {"icons", "running", "", "b", "7", "x", "0", "", ""},
                              {"icons", "running", "", "c", "0", "", "", "", ""},
                          }));
    // An empty list gives no rows at all, unlike the people view, which prints a guidance line.
    EXPECT_TRUE(MorvuKitText::experimentsTable(read(R"({"experiments":[]})")).rows.empty());
}

} // namespace ExperimentTextTests
