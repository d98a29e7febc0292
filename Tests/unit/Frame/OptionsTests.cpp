/*
 * Tests the shared option sets a command declares: the output forms of TableOptions, the app
 * option, the build platform, and an ordinary string option. Each case goes through the parse
 * helper, which first clears the chosen command. It then registers a fresh Listing as "list" under
 * a new root, declares the options on it and parses, so no state leaks between cases. The tests
 * read only the fields that parsing filled in, or the help text the declarations produce.
 */
#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <sstream>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::OptionsTests {

namespace {

// run does nothing, because these tests only inspect what parsing wrote into the fields.
struct Listing : Command {
    TableOptions options;
    AppOption app;
    std::optional<BuildPlatform> platform;
    std::string price;
    void run() override {}
};

// Parses the words as the subcommand "list" of a fresh root and gives the filled command.
std::shared_ptr<Listing> parse(std::vector<std::string> words) {
    // This clears the chosen command left by an earlier case before a new one is registered.
    resetChosenCommand();
    auto command = std::make_shared<Listing>();
    CLI::App root;
    auto* list = addCommand(root, "list", "A listing.", command);
    command->options.add(*list);
    command->app.add(*list);
    addBuildPlatform(*list, command->platform, "The platform.");
    list->add_option("--price", command->price, "A price.");
    words.insert(words.begin(), "list");
    // The words are reversed because CLI11's vector parse reads from the back.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    root.parse(reversed);
    return command;
}

} // namespace

// again() gives one written form for each choice: "--output json" and "--json" both give "
// --json", while "MD" and "Markdown" both give " --output md". json and rows never hold together,
// and any output form sets quiet.
TEST(TableOptions, OutputFormsDecideJsonRowsAndQuiet) {
    struct Case {
        std::vector<std::string> words;
        bool json, rows, quiet;
        std::string again;
    } cases[] = {
        {{}, false, false, false, ""},
        {{"--json"}, true, false, true, " --json"},
        {{"--output", "json"}, true, false, true, " --json"},
        {{"--json", "--output", "JSON"}, true, false, true, " --json"},
        {{"-o", "csv"}, false, true, true, " --output csv"},
        {{"--output", "MD"}, false, true, true, " --output md"},
        {{"--output", "Markdown"}, false, true, true, " --output md"},
    };
    for (const auto& c : cases) {
        auto command = parse(c.words);
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(command->options.json(), c.json);
        EXPECT_EQ(command->options.rows(), c.rows);
        EXPECT_EQ(command->options.quiet(), c.quiet);
        EXPECT_EQ(command->options.again(), c.again);
    }
}

// --json with --output json is taken, but csv or md with it is refused with this one message.
TEST(TableOptions, JsonWithCsvOrMarkdownIsRefused) {
    for (const char* format : {"csv", "md"}) {
        try {
            parse({"--json", "--output", format});
            FAIL() << "accepted --json with " << format;
        } catch (const CLI::ValidationError& e) {
            EXPECT_STREQ(e.what(), "--json is --output json: one or the other.");
        }
    }
}

TEST(TableOptions, ValuesOutsideTheSetAreRefused) {
    EXPECT_THROW(parse({"--output", "xml"}), CLI::ParseError);
    EXPECT_THROW(parse({"--platform", "android"}), CLI::ParseError);
}

TEST(SharedOptions, ShortNamesAndCaselessPlatforms) {
    auto command = parse({"-a", "Bear", "--platform", "VisionOS"});
    EXPECT_EQ(command->app.app, "Bear");
    EXPECT_EQ(command->platform, BuildPlatform::visionos);
}

// "-25%" starts with a dash, yet it is taken as --price's value rather than read as an option.
TEST(SharedOptions, AnOptionTakesTheNextWordEvenWithADash) {
    EXPECT_EQ(parse({"--price", "-25%"})->price, "-25%");
    EXPECT_EQ(parse({"--price=-2"})->price, "-2");
}

TEST(SharedOptions, JsonIsHiddenFromHelp) {
    resetChosenCommand();
    auto command = std::make_shared<Listing>();
    CLI::App root;
    auto* list = addCommand(root, "list", "A listing.", command);
    command->options.add(*list);
    std::string help = list->help();
    EXPECT_NE(help.find("--output"), std::string::npos);
    // The --output text mentions --json; no option line may declare it.
    std::istringstream lines(help);
    // Only a line whose first text is "--json" counts as declaring it, so a mention inside the
    // --output description doesn't fail the test.
    for (std::string line; std::getline(lines, line);) {
        auto start = line.find_first_not_of(' ');
        if (start != std::string::npos) {
            EXPECT_NE(line.compare(start, 6, "--json"), 0) << line;
        }
    }
}

} // namespace morvu::OptionsTests
