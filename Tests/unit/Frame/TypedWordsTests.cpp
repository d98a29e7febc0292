#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "morvu/Frame/TypedWords.h"

namespace morvu::TypedWordsTests {

using Words = std::vector<std::string>;
using Role = TypedWords::Role;

// `family [--text T] [-n] [-a APP] [argument] sub [--text T] [-n] [-y] [-a APP] [words...]`, and
// `family sub deeper [-a APP] [-n]`, read as the tool reads them before it parses.
struct Line {
    CLI::App root;
    std::string text, app, argument;
    bool dryRun = false, yes = false;
    std::vector<std::string> rest;
    std::optional<TypedWords> typed;

    Line() {
        auto* family = root.add_subcommand("family");
        family->add_option("--text", text);
        family->add_flag("-n,--dry-run", dryRun);
        family->add_option("-a,--app", app);
        family->add_option("argument", argument);
        auto* sub = family->add_subcommand("sub");
        sub->add_option("--text", text);
        sub->add_flag("-n,--dry-run", dryRun);
        sub->add_flag("-y,--yes", yes);
        sub->add_option("-a,--app", app);
        sub->add_option("words", rest);
        auto* deeper = sub->add_subcommand("deeper");
        deeper->add_option("-a,--app", app);
        deeper->add_flag("-n,--dry-run", dryRun);
        typed.emplace(root);
    }

    std::vector<TypedWords::Word> read(const Words& words) {
        typed->expect(words);
        return typed->read();
    }
};

std::vector<Role> roles(const std::vector<TypedWords::Word>& words) {
    std::vector<Role> out;
    for (const auto& word : words) out.push_back(word.role);
    return out;
}

// Only a word that stands as an option is judged as one; the parser's own rules say which words
// an option takes.
TEST(TypedWords, EachWordAsTheParserReadIt) {
    const auto o = Role::option, v = Role::value, a = Role::argument, s = Role::subcommand, x = Role::other;
    struct Case {
        Words words;
        std::vector<Role> roles;
    } cases[] = {
        {{"family", "sub", "--text", "--yes", "-n"}, {s, s, o, v, o}},
        {{"family", "sub", "--text", "--text", "--yes=1"}, {s, s, o, v, o}},
        {{"family", "sub", "--text=--yes", "-ya", "x", "w"}, {s, s, o, o, v, a}},
        {{"family", "sub", "-ay", "w"}, {s, s, o, a}},
        {{"family", "--text", "sub", "sub", "w"}, {s, o, v, s, a}},
        {{"family", "sub", "--", "--yes=1", "-n=1"}, {s, s, x, x, x}},
        {{"family", "sub", "--nope=1", "-"}, {s, s, x, a}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        EXPECT_EQ(roles(line.read(c.words)), c.roles);
    }
}

TEST(TypedWords, ASwitchGivenAValueIsNamedAsTyped) {
    struct Case {
        Words words;
        std::optional<std::string> name;
        std::string value;
    } cases[] = {
        {{"family", "sub", "--yes=no"}, "--yes", "no"},
        {{"family", "sub", "--dry-run="}, "--dry-run", ""},
        {{"family", "sub", "-n=false"}, "-n", "false"},
        {{"family", "sub", "-yn=a=b"}, "-n", "a=b"},
        {{"family", "sub", "-a=x"}, std::nullopt, ""},
        {{"family", "sub", "--text", "--yes=no"}, std::nullopt, ""},
        {{"family", "sub", "--text", "-n=1"}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        const auto words = line.read(c.words);
        std::optional<std::string> name;
        std::string value;
        for (const auto& word : words)
            if (word.switchName) {
                name = word.switchName;
                value = word.switchValue;
            }
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
    }
}

TEST(TypedWords, OptionsBeforeASubcommandWordGoAfterIt) {
    struct Case {
        Words words;
        Words placed;
    } cases[] = {
        {{"family", "-n", "sub", "w"}, {"family", "sub", "-n", "w"}},
        {{"family", "--text", "sub", "-a", "1", "sub", "w"}, {"family", "sub", "--text", "sub", "-a", "1", "w"}},
        {{"family", "-a", "1", "sub", "-n", "deeper", "-a", "2"}, {"family", "sub", "deeper", "-a", "1", "-n", "-a", "2"}},
        // One the family hasn't, and how many words it takes, are the subcommand's.
        {{"family", "-y", "sub", "w"}, {"family", "sub", "-y", "w"}},
        {{"family", "-yn", "sub", "w"}, {"family", "sub", "-yn", "w"}},
        {{"family", "--yes", "--text=", "sub"}, {"family", "sub", "--yes", "--text="}},
        // Nothing before a subcommand word: as typed.
        {{"family", "sub", "-n", "w"}, {"family", "sub", "-n", "w"}},
        {{"family", "-n"}, {"family", "-n"}},
        {{"family", "sub", "deeper"}, {"family", "sub", "deeper"}},
        {{"family", "-n", "sub", "--", "deeper"}, {"family", "sub", "-n", "--", "deeper"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        line.read(c.words);
        EXPECT_EQ(line.typed->placed(c.words), c.placed);
    }

    // The words placed are the ones given, changed or not, where the typed ones stand.
    Line line;
    line.read({"family", "--text=", "sub", "w"});
    EXPECT_EQ(line.typed->placed({"family", "--text=!", "sub", "w"}), (Words{"family", "sub", "--text=!", "w"}));

    // An argument there is no command's that runs; an option the last command hasn't is refused
    // without its value. Both are named as typed.
    struct Refused {
        Words words;
        std::string said;
    } refused[] = {
        {{"family", "-n", "one", "sub"}, "The following argument was not expected: one"},
        {{"family", "--text", "t", "sub", "deeper"}, "The following argument was not expected: --text"},
        {{"family", "one", "sub", "-y", "deeper", "two"}, "The following arguments were not expected: one -y"},
        {{"family", "--nope", "sub"}, "The following argument was not expected: --nope"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        line.read(c.words);
        try {
            line.typed->placed(c.words);
            ADD_FAILURE() << "the words were placed";
        } catch (const CLI::ExtrasError& e) {
            EXPECT_EQ(e.what(), c.said);
        }
    }
}

// The commands named, a help request among the words, and the "--" that ends the options, each as
// the words stand.
TEST(TypedWords, WhatTheWordsAskFor) {
    struct Case {
        Words words;
        Words commands;
        bool help;
        std::size_t optionsEnd;
    } cases[] = {
        {{"family", "-h", "sub", "deeper"}, {"family", "sub", "deeper"}, true, 4},
        {{"-h", "family", "sub"}, {"family", "sub"}, true, 3},
        {{"family", "sub", "-yh"}, {"family", "sub"}, true, 3},
        {{"family", "sub", "--help", "--text"}, {"family", "sub"}, true, 4},
        {{"family", "sub", "--text", "-h"}, {"family", "sub"}, false, 4},
        {{"family", "sub", "--text", "--help"}, {"family", "sub"}, false, 4},
        {{"family", "sub", "--help=no"}, {"family", "sub"}, false, 3},
        {{"family", "sub", "--", "-h"}, {"family", "sub"}, false, 2},
        {{"family", "sub", "--text", "--", "-h", "--", "x"}, {"family", "sub"}, true, 5},
        {{"family", "--text", "sub", "w"}, {"family"}, false, 4},
        {{}, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        line.read(c.words);
        EXPECT_EQ(line.typed->commandWords(), c.commands);
        EXPECT_EQ(line.typed->asksForHelp(), c.help);
        EXPECT_EQ(line.typed->optionsEnd(), c.optionsEnd);
    }
}

} // namespace morvu::TypedWordsTests
