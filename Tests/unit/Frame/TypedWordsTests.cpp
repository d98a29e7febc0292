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
// `family sub deeper`, parsed as the tool parses.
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
        sub->add_subcommand("deeper")->add_option("-a,--app", app);
        typed.emplace(root);
    }

    std::vector<TypedWords::Word> read(const Words& words) {
        typed->expect(words);
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        try {
            root.parse(reversed);
        } catch (const CLI::ParseError&) {
        }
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
        std::optional<Words> moved;
    } cases[] = {
        {{"family", "-n", "sub", "w"}, Words{"family", "sub", "-n", "w"}},
        {{"family", "--text", "sub", "-a", "1", "sub", "w"}, Words{"family", "sub", "--text", "sub", "-a", "1", "w"}},
        {{"family", "-a", "1", "sub", "-n", "deeper", "-a", "2"}, Words{"family", "sub", "deeper", "-a", "1", "-n", "-a", "2"}},
        {{"family", "sub", "-n", "w"}, std::nullopt},
        {{"family", "-n"}, std::nullopt},
        {{"family", "sub", "deeper"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        line.read(c.words);
        EXPECT_EQ(line.typed->optionsAfterTheirSubcommands(), c.moved);
    }

    // An argument there is no command's that runs.
    Line line;
    line.read({"family", "-n", "one", "sub"});
    try {
        line.typed->optionsAfterTheirSubcommands();
        ADD_FAILURE() << "the argument was moved";
    } catch (const CLI::ExtrasError& e) {
        EXPECT_STREQ(e.what(), "The following argument was not expected: one");
    }
}

} // namespace morvu::TypedWordsTests
