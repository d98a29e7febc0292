#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvu/Frame/TypedWords.h"
#include "morvu/Frame/WordsAfterTheEnd.h"

namespace morvu::WordsAfterTheEndTests {

using Words = std::vector<std::string>;

// `family [-a APP] [argument]` with `one [-a APP] [-n] key`, `many [-a APP] [-n] [words...]` and
// `bare [-a APP] [-n]`: every command below the family has -a, and so has the family; and
// `bare` has `deeper`, so it can be named alone.
struct Tree {
    CLI::App root;
    std::string familyApp, app, argument, key;
    bool dryRun = false;
    std::vector<std::string> words;

    Tree() {
        auto* family = root.add_subcommand("family");
        family->add_option("-a,--app", familyApp);
        family->add_option("argument", argument);
        auto* one = family->add_subcommand("one");
        one->add_option("-a,--app", app);
        one->add_flag("-n,--dry-run", dryRun);
        one->add_option("key", key)->required();
        auto* many = family->add_subcommand("many");
        many->add_option("-a,--app", app);
        many->add_flag("-n,--dry-run", dryRun);
        many->add_option("words", words);
        auto* bare = family->add_subcommand("bare");
        bare->add_option("-a,--app", app);
        bare->add_flag("-n,--dry-run", dryRun);
        bare->add_subcommand("deeper");
    }

    bool named(const std::string& command) const { return root.get_subcommand("family")->get_subcommand(command)->parsed(); }

    // Parses the line as the tool does: the words placed, and those after its "--" kept in its last
    // command. Whether the parse was refused for words the command had no room for; `said` is the
    // refusal's text.
    bool refused(const Words& line, std::string* said = nullptr) {
        TypedWords typed(root);
        typed.expect(line);
        CLI::App* last = &root;
        for (const auto& word : typed.commandWords()) last = last->get_subcommand(word);
        WordsAfterTheEnd afterTheEnd(*last);
        try {
            const Words placed = typed.placed(line);
            root.parse(Words(placed.rbegin(), placed.rend()));
            afterTheEnd.refuseTheRest();
        } catch (const CLI::ExtrasError& e) {
            if (said) *said = e.what();
            return true;
        }
        return false;
    }
};

// After the "--" every word is an argument of the command, whatever it looks like: none is read as
// an option, neither by the command nor by the family above it, and none is dropped. The words the
// command has no room for are refused.
TEST(WordsAfterTheEnd, EveryWordAfterItIsTheCommandsArgument) {
    struct Case {
        Words line;
        bool refused;
        std::string key = {};
        Words words = {};
        std::string argument = {};
    } cases[] = {
        {{"family", "one", "k1", "--", "-a", "2"}, true, "k1"},
        {{"family", "one", "k1", "--", "--app=2"}, true, "k1"},
        {{"family", "one", "k1", "--", "-n"}, true, "k1"},
        {{"family", "one", "k1", "--", "--", "x"}, true, "k1"},
        {{"family", "one", "--", "-n"}, false, "-n"},
        {{"family", "one", "-n", "k1", "--"}, false, "k1"},
        {{"family", "many", "w", "--", "-a", "2", "--"}, false, "", {"w", "-a", "2", "--"}},
        {{"family", "bare", "--", "-a", "2"}, true},
        {{"family", "bare", "x", "--", "-n"}, true},
        {{"family", "bare", "-n", "--"}, false},
        {{"family", "x", "--", "-a", "2"}, true, "", {}, "x"},
        // A word naming a subcommand is an argument there too.
        {{"family", "x", "--", "one", "k1"}, true, "", {}, "x"},
        {{"family", "--", "one", "k1"}, true, "", {}, "one"},
        {{"family", "bare", "--", "deeper"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        Tree tree;
        EXPECT_EQ(tree.refused(c.line), c.refused);
        EXPECT_EQ(tree.key, c.key);
        EXPECT_EQ(tree.words, c.words);
        EXPECT_EQ(tree.argument, c.argument);
        EXPECT_EQ(tree.app, "") << "an option after the \"--\" was read";
        EXPECT_EQ(tree.familyApp, "") << "an option after the \"--\" was left to the family";
        EXPECT_FALSE(tree.dryRun && c.line[2] != "-n") << "a switch after the \"--\" was read";
        EXPECT_FALSE(tree.named("one") && c.line[1] != "one") << "a command began after the \"--\"";
        EXPECT_FALSE(tree.root.get_subcommand("family")->get_subcommand("bare")->get_subcommand("deeper")->parsed());
    }

    // A command that takes no argument names each word as typed, those before the "--" first.
    Tree tree;
    std::string said;
    EXPECT_TRUE(tree.refused({"family", "bare", "x", "-n", "--", "-a", "2"}, &said));
    EXPECT_EQ(said, "The following arguments were not expected: x -a 2");
    EXPECT_TRUE(tree.dryRun);

    // The words before the "--" are read as always.
    Tree before;
    EXPECT_FALSE(before.refused({"family", "one", "-a", "2", "-n", "--", "k1"}));
    EXPECT_EQ(before.app, "2");
    EXPECT_TRUE(before.dryRun);
    EXPECT_EQ(before.key, "k1");
}

} // namespace morvu::WordsAfterTheEndTests
