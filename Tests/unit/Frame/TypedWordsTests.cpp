#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/TypedWords.h"
#include "morvu/Frame/WordsAfterTheEnd.h"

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
        // A cluster read up to a letter no command there has is named as typed: what its other
        // letters take is not known, so no word after it is judged.
        {{"family", "-yz", "one", "sub"}, "The following argument was not expected: -yz"},
        {{"family", "-nyz", "sub", "w"}, "The following argument was not expected: -nyz"},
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

// After a "--" standing alone every word is the last command's argument, as the parser then reads
// the placed words: none is read as an option, neither by the command nor by the one above it
// (both have -a here), and none is dropped.
TEST(TypedWords, EveryWordAfterADoubleDashIsTheLastCommandsArgument) {
    struct Case {
        Words words;
        Words placed;
        Words rest;           // sub's words, as parsed
        std::string argument; // family's argument, as parsed
        bool extra = false;   // the parser refuses a word it has no room for
    } cases[] = {
        {{"family", "sub", "w", "--", "-a", "1"}, {"family", "sub", "--", "w", "-a", "1"}, {"w", "-a", "1"}, ""},
        {{"family", "sub", "w", "-n", "v", "--", "--yes"}, {"family", "sub", "-n", "--", "w", "v", "--yes"}, {"w", "v", "--yes"}, ""},
        {{"family", "-a", "2", "sub", "w", "--", "--", "x"}, {"family", "sub", "-a", "2", "--", "w", "--", "x"}, {"w", "--", "x"}, ""},
        {{"family", "sub", "--text", "--", "w"}, {"family", "sub", "--text", "--", "w"}, {"w"}, ""},
        {{"family", "sub", "w", "--"}, {"family", "sub", "--", "w"}, {"w"}, ""},
        {{"family", "x", "--", "-n"}, {"family", "--", "x", "-n"}, {}, "x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        line.read(c.words);
        const Words placed = line.typed->placed(c.words);
        EXPECT_EQ(placed, c.placed);
        if (c.extra)
            EXPECT_THROW(line.root.parse(Words(placed.rbegin(), placed.rend())), CLI::ExtrasError);
        else
            EXPECT_NO_THROW(line.root.parse(Words(placed.rbegin(), placed.rend())));
        EXPECT_EQ(line.rest, c.rest);
        EXPECT_EQ(line.argument, c.argument);
        EXPECT_EQ(line.app, c.words[1] == "-a" ? "2" : "") << "an option after the \"--\" was read";
        EXPECT_FALSE(line.yes);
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

// `group [-n] [--own] [arg]` with `on [-x] [--own <v>] [--pair <v> [<v>]] [words...]`,
// `off [-x <v>]` and `bare`: commands below one command that read a name in two ways.
struct TwoWays {
    CLI::App root;
    bool flag = false, dryRun = false;
    std::string value, arg;
    std::vector<std::string> rest, pair;
    std::optional<TypedWords> typed;

    TwoWays() {
        auto* group = root.add_subcommand("group");
        group->add_flag("-n,--dry-run", dryRun);
        group->add_flag("--own", flag);
        group->add_option("arg", arg);
        auto* on = group->add_subcommand("on");
        on->add_flag("-x,--x", flag);
        on->add_flag("-n,--dry-run", dryRun);
        on->add_option("--own", value);
        on->add_option("--pair", pair)->expected(1, 2);
        on->add_option("words", rest);
        auto* off = group->add_subcommand("off");
        off->add_option("-x,--x", value);
        off->add_flag("-n,--dry-run", dryRun);
        group->add_subcommand("bare");
        typed.emplace(root);
    }

    // The words placed, or the parser's refusal.
    std::string placed(const Words& words) {
        typed->expect(words);
        try {
            std::string line;
            for (const auto& word : typed->placed(words)) line += (line.empty() ? "" : " ") + word;
            return line;
        } catch (const CLI::ExtrasError& e) {
            return e.what();
        }
    }
};

// An option typed before a subcommand's word, which the commands below read in two ways, is read
// as the command the words name reads it, and given just the words that reading counted; where
// the words after it name no such command, or two, it is refused, and no word after it is judged.
TEST(TypedWords, AnOptionReadInTwoWaysBelowIsReadAsTheNamedCommandReadsIt) {
    struct Case {
        Words words;
        std::string placed;
    } cases[] = {
        {{"group", "--x", "on", "w"}, "group on --x w"},
        {{"group", "--x", "v", "off"}, "group off --x v"},
        {{"group", "--x=v", "off"}, "group off --x=v"},
        {{"group", "--x=v", "on"}, "group on --x=v"}, // a switch given a value, which is refused by name
        {{"group", "-x", "-n", "off"}, "group off -x -n"},
        {{"group", "-nx", "v", "off"}, "group off -nx v"},
        {{"group", "-nx", "on", "w"}, "group on -nx w"},
        {{"group", "-n", "--x", "v", "off", "-n"}, "group off -n --x v -n"},
        // No reading names a command that reads it so: as a switch `off` takes a value, as a value
        // "off" names no command.
        {{"group", "--x", "off"}, "The following argument was not expected: --x"},
        {{"group", "--x", "off", "w", "v"}, "The following argument was not expected: --x"},
        {{"group", "-nx", "off"}, "The following argument was not expected: -nx"},
        // Both readings do: `on` with the argument "off", or `off` with the value "on".
        {{"group", "--x", "on", "off"}, "The following argument was not expected: --x"},
        {{"group", "v", "--x", "on", "off"}, "The following arguments were not expected: v --x"},
        // A command that hasn't it: the parser's way with a name it doesn't know.
        {{"group", "--x", "bare"}, "The following argument was not expected: --x"},
        {{"group", "--x", "v", "bare"}, "The following arguments were not expected: --x v"},
        // The group's own, which the named command reads with a value: moved, it would take one.
        {{"group", "--own", "on", "w"}, "The following argument was not expected: --own"},
        {{"group", "--own", "off"}, "The following argument was not expected: --own"},
        // "--" right after it is its value, as it is typed after the command's word.
        {{"group", "--x", "--", "off"}, "group off --x --"},
        {{"group", "-nx", "--", "off", "-n"}, "group off -nx -- -n"},
        // A cluster cut short at a letter no command has, the letter before it decided.
        {{"group", "-xq", "v", "on", "w"}, "The following argument was not expected: -xq"},
        // One word taken where a command's word followed; moved, it would take the argument after.
        {{"group", "--pair", "a", "on", "w"}, "The following argument was not expected: --pair"},
        {{"group", "on", "--pair", "a", "w"}, "group on --pair a w"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        TwoWays line;
        EXPECT_EQ(line.placed(c.words), c.placed);
    }
}

// The root takes no argument and no option but its own: a word of its own it can't take is named
// before any command's, and so is "--" with the words after it, which name no command.
TEST(TypedWords, TheRootsWordsAreJudgedFirst) {
    struct Case {
        Words words;
        std::string placed;
    } cases[] = {
        {{"--bogus", "family", "one", "sub"}, "The following argument was not expected: --bogus"},
        {{"-z", "family", "--nope", "sub"}, "The following argument was not expected: -z"},
        {{"stray", "-z", "family", "sub"}, "The following arguments were not expected: stray -z"},
        {{"--", "family", "sub"}, "The following arguments were not expected: -- family sub"},
        {{"--", "x"}, "The following arguments were not expected: -- x"},
        // Left to the parser: no command after them, or a "--" that nothing follows.
        {{"--bogus"}, "--bogus"},
        {{"--"}, "--"},
        {{"--bogus", "family"}, "The following argument was not expected: --bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Line line;
        line.read(c.words);
        std::string placed;
        try {
            for (const auto& word : line.typed->placed(c.words)) placed += (placed.empty() ? "" : " ") + word;
        } catch (const CLI::ExtrasError& e) {
            placed = e.what();
        }
        EXPECT_EQ(placed, c.placed);
    }
}

// The path of commands from the root to `command`.
Words path(const CLI::App& command) {
    Words words;
    for (const CLI::App* at = &command; at->get_parent() != nullptr; at = at->get_parent()) words.insert(words.begin(), at->get_name());
    return words;
}

void eachCommand(const CLI::App& command, std::vector<const CLI::App*>& out) {
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); })) {
        out.push_back(sub);
        eachCommand(*sub, out);
    }
}

// The whole tool's command tree, and every command in it.
struct WholeTool {
    CLI::App root;
    std::vector<const CLI::App*> commands;
    WholeTool() {
        addFamilies(root);
        eachCommand(root, commands);
    }
};

// The option's first name as typed: its first long name, else its first short one.
std::string typedName(const CLI::Option& option) {
    return option.get_lnames().empty() ? "-" + option.get_snames().front() : "--" + option.get_lnames().front();
}

// Every option of every command, typed before the command's word after any family or group
// above it, is that command's, with the words it takes: whatever the other commands there read
// by the same name.
TEST(TypedWords, EveryOptionOfTheToolTypedBeforeItsCommandsWordIsThatCommands) {
    WholeTool tool;
    TypedWords typed(tool.root);
    std::size_t lines = 0;
    for (const CLI::App* command : tool.commands) {
        const Words full = path(*command);
        for (const CLI::Option* option : command->get_options()) {
            if (!option->nonpositional() || option == command->get_help_ptr()) continue;
            const std::string name = typedName(*option);
            const Words values(static_cast<std::size_t>(option->get_items_expected_max() == 0 ? 0 : 1), "v");
            // Typed after each command above it but the root.
            for (std::size_t above = 1; above < full.size(); ++above) {
                Words words(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(above));
                words.push_back(name);
                words.insert(words.end(), values.begin(), values.end());
                words.insert(words.end(), full.begin() + static_cast<std::ptrdiff_t>(above), full.end());
                Words expected = full;
                expected.push_back(name);
                expected.insert(expected.end(), values.begin(), values.end());
                SCOPED_TRACE(testing::PrintToString(words));
                typed.expect(words);
                try {
                    EXPECT_EQ(typed.placed(words), expected);
                } catch (const CLI::ExtrasError& e) {
                    ADD_FAILURE() << e.what();
                }
                ++lines;
            }
        }
    }
    // The tree was there to read.
    EXPECT_GT(lines, 100u);
}

// Each option before the command's word is read once, whatever the ways the commands below read
// its name: a line of many such options is read as the same line with them after the word, in time
// that grows with its words (reading every combination of the ways took seconds at 15 options).
TEST(TypedWords, ALongLineOfOptionsBeforeTheCommandsWordIsReadAsWithThemAfterIt) {
    CLI::App root;
    addFamilies(root);
    TypedWords typed(root);
    Words adds, testInformation;
    for (int k = 1; k <= 40; ++k) adds.insert(adds.end(), {"--add", "g" + std::to_string(k)});
    for (const char* name : {"--language", "--description", "--feedback-email", "--marketing-url", "--privacy-url",
                             "--contact-first-name", "--contact-last-name", "--contact-email", "--contact-phone",
                             "--demo-user", "--demo-password", "--notes"})
        testInformation.insert(testInformation.end(), {name, "x"});
    testInformation.push_back("--sign-in-required");
    struct Case {
        Words family, options, commands, rest;
    };
    const std::vector<Case> cases{
        {{"builds"}, adds, {"distribute"}, {"45", "-n"}},
        {{"testflight"}, testInformation, {"info", "set"}, {}},
        {{"testflight", "info"}, testInformation, {"set"}, {"--dry-run"}},
    };
    const auto joined = [](std::initializer_list<const Words*> parts) {
        Words words;
        for (const Words* part : parts) words.insert(words.end(), part->begin(), part->end());
        return words;
    };
    for (const auto& c : cases) {
        const Words words = joined({&c.family, &c.options, &c.commands, &c.rest});
        SCOPED_TRACE(testing::PrintToString(words));
        typed.expect(words);
        try {
            EXPECT_EQ(typed.placed(words), joined({&c.family, &c.commands, &c.options, &c.rest}));
        } catch (const CLI::ExtrasError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Every option of every command, or of a command above it, typed after a "--" that ends the
// command's options is never read as that option, and no command begins there: the words are the
// command's arguments, or are refused by name.
TEST(TypedWords, NoOptionOfTheToolTypedAfterADoubleDashIsRead) {
    WholeTool tool;
    CLI::App& root = tool.root;
    TypedWords typed(root);
    std::size_t lines = 0;
    for (const CLI::App* command : tool.commands) {
        const Words full = path(*command);
        for (const CLI::App* owner = command; owner != nullptr; owner = owner->get_parent()) {
            for (const CLI::Option* option : owner->get_options()) {
                if (!option->nonpositional()) continue;
                const std::string name = typedName(*option);
                Words words = full;
                words.push_back("--");
                words.push_back(name);
                if (option->get_items_expected_max() != 0) words.push_back("v");
                SCOPED_TRACE(testing::PrintToString(words));
                typed.expect(words);
                CLI::App* last = &root;
                for (const auto& word : typed.commandWords()) last = last->get_subcommand(word);
                ASSERT_EQ(last, command);
                bool refused = false, otherwise = false;
                {
                    WordsAfterTheEnd afterTheEnd(*last);
                    try {
                        const Words placed = typed.placed(words);
                        root.parse(Words(placed.rbegin(), placed.rend()));
                        afterTheEnd.refuseTheRest();
                    } catch (const CLI::ExtrasError&) {
                        refused = true;
                    } catch (const CLI::ParseError&) {
                        // A required option or argument missing, named before the words are judged.
                        otherwise = true;
                    }
                }
                for (const CLI::App* on = command; on != nullptr; on = on->get_parent()) {
                    const CLI::Option* same = on->get_option_no_throw(name);
                    EXPECT_TRUE(same == nullptr || same->count() == 0) << name << " read by " << on->get_name();
                }
                for (const CLI::App* sub : command->get_subcommands([](const CLI::App*) { return true; }))
                    EXPECT_FALSE(sub->parsed()) << sub->get_name() << " began after the \"--\"";
                if (!refused && !otherwise) {
                    // Taken: as an argument of the command's own.
                    bool held = false;
                    for (const CLI::Option* argument : command->get_options())
                        if (!argument->nonpositional())
                            for (const auto& result : argument->results()) held = held || result == name;
                    EXPECT_TRUE(held) << name << " neither refused nor an argument";
                }
                resetChosenCommand();
                ++lines;
            }
        }
    }
    // The tree was there to read.
    EXPECT_GT(lines, 1000u);
}

} // namespace morvu::TypedWordsTests
