#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"

namespace NextTests {

using morvu::Json;
using morvu::Next;
using Commands = Next::Commands;

namespace {

constexpr std::int64_t app = 1234567890;

} // namespace

TEST(NextCommand, PlatformOnlyBesideIosAndTheAppLast) {
    EXPECT_EQ(Next::command("release now", app, "ios"), "morvu release now --app 1234567890");
    EXPECT_EQ(Next::command("release now", app), "morvu release now --app 1234567890");
    EXPECT_EQ(Next::command("release now", app, "macos"), "morvu release now --platform macos --app 1234567890");
    // a platform word the service made up is still one shell word
    EXPECT_EQ(Next::command("release now", app, "watch os"), "morvu release now --platform 'watch os' --app 1234567890");
}

TEST(NextCommand, ItemsStartingWithADashGoAfterTheOptions) {
    struct Case {
        std::string words;
        std::string line;
    };
    for (const auto& c : std::vector<Case>{
             // every other command keeps its form, --app last
             {Next::words("events view", {"Launch"}), "morvu events view Launch --app 7"},
             {Next::words("events set", {"Spring Sale"}, "--ends <time>"), "morvu events set 'Spring Sale' --ends <time> --app 7"},
             {Next::words("events card", {"Launch", Next::blank("<file>")}), "morvu events card Launch <file> --app 7"},
             {Next::words("kit flags set", {"k-1", "x"}), "morvu kit flags set k-1 x --app 7"},
             // a "--" inside a quoted item is part of the item, not the end of the options
             {Next::words("events view", {"a -- b"}), "morvu events view 'a -- b' --app 7"},
             {Next::words("events view", {"it's -- b"}), "morvu events view 'it'\\''s -- b' --app 7"},
             // an item that the parser would take for an option comes after "--", every item with it
             {Next::words("events view", {"-x"}), "morvu events view --app 7 -- -x"},
             {Next::words("events view", {"--help"}), "morvu events view --app 7 -- --help"},
             {Next::words("events view", {"--"}), "morvu events view --app 7 -- --"},
             {Next::words("events set", {"-x"}, "--starts <time> --ends <time>"),
              "morvu events set --starts <time> --ends <time> --app 7 -- -x"},
             {Next::words("events card", {"-x", Next::blank("<file>")}), "morvu events card --app 7 -- -x <file>"},
             {Next::words("kit flags set", {"k", "-5"}), "morvu kit flags set --app 7 -- k -5"},
             {Next::words("events view", {"-a b\n-- c"}), "morvu events view --app 7 -- $'-a b\\n-- c'"},
         }) {
        EXPECT_EQ(Next::command(c.words, 7), c.line);
    }
    EXPECT_EQ(Next::command(Next::words("builds submit", {"-1"}), 7, "macos"),
              "morvu builds submit --platform macos --app 7 -- -1");
    EXPECT_EQ(Next::withOptions("events view -- -x", ""), "events view -- -x");
}

TEST(NextCommand, NeedsBecomeCommandsFirstKeyWins) {
    std::vector<Next::Need> needs{{"a", "first", "one"}, {"b", "second", "two"}, {"a", "again", "three"}};
    EXPECT_EQ(Next::commandsFor(needs, 7), (Commands{{"a", "morvu one --app 7"}, {"b", "morvu two --app 7"}}));
    EXPECT_TRUE(Next::commandsFor({}, 7).empty());
}

TEST(NextRecord, EachOnlyWithAKey) {
    EXPECT_FALSE(Next{}.each.has_value());
    EXPECT_FALSE(Next({}, std::nullopt, {Commands{{"a", "b"}}}).each.has_value());
    Next listing({}, "versions", {Commands{{"a", "b"}}});
    ASSERT_TRUE(listing.each.has_value());
    EXPECT_EQ(listing.each->key, "versions");
}

TEST(NextJson, TopLevelHintsReplaceAnyNext) {
    Next next(Commands{{"submit", "morvu submit send 2.1 --app 1"}});
    auto out = morvu::Format::json(R"({"version":"2.1","next":"cursor-abc","path":"a/b"})", next);
    EXPECT_EQ(morvu::JsonText::parse(out),
              Json::parse(R"({"version":"2.1","next":{"submit":"morvu submit send 2.1 --app 1"},"path":"a/b"})"));
    EXPECT_NE(out.find("\"a/b\""), std::string::npos); // slashes stay as they are

    // without commands the answer's own next stays
    auto kept = morvu::Format::json(R"({"next":"cursor-abc","items":[]})", Next({}, "items", {}));
    EXPECT_EQ(morvu::JsonText::parse(kept)["next"], "cursor-abc");
}

TEST(NextJson, PerElementHintsOnlyForNonEmptyMaps) {
    Next next({}, "versions", {Commands{{"submit", "s0"}}, Commands{}, Commands{{"cancel", "c2"}}});
    auto out = morvu::Format::json(R"({"versions":[{"v":0},{"v":1,"next":"old"},{"v":2,"next":"old"},{"v":3}]})", next);
    auto read = morvu::JsonText::parse(out);
    EXPECT_EQ(read, Json::parse(R"({"versions":[{"v":0,"next":{"submit":"s0"}},{"v":1,"next":"old"},
                                                {"v":2,"next":{"cancel":"c2"}},{"v":3}]})"));
    EXPECT_FALSE(read.contains("next"));
}

TEST(NextJson, AnswersThatTakeNoHints) {
    Next both(Commands{{"a", "b"}}, "items", {Commands{{"c", "d"}}});
    // the listed member is not an array of objects: elements stay, the top level still gets its map
    auto mixed = morvu::JsonText::parse(morvu::Format::json(R"({"items":[{"x":1},2]})", both));
    EXPECT_EQ(mixed, Json::parse(R"({"items":[{"x":1},2],"next":{"a":"b"}})"));
    auto missing = morvu::JsonText::parse(morvu::Format::json(R"({"other":[{"x":1}]})", both));
    EXPECT_EQ(missing, Json::parse(R"({"other":[{"x":1}],"next":{"a":"b"}})"));

    // arrays and scalars at the top come back as the plain rendering
    for (const char* answer : {R"([{"x":1}])", "42", R"("text")"})
        EXPECT_EQ(morvu::Format::json(answer, both), morvu::Format::json(answer, std::nullopt)) << answer;
    // bytes that are not JSON come back as they are, as the plain rendering does
    EXPECT_EQ(morvu::Format::json("not json", both), morvu::Format::json("not json", std::nullopt));
    // no hints at all: the plain rendering
    EXPECT_EQ(morvu::Format::json(R"({"b":1,"a":2})", Next{}), morvu::Format::json(R"({"b":1,"a":2})", std::nullopt));
}

// No shell word holds a NUL: a line naming an item by such a text is never suggested, in a JSON
// answer, among the needs or as a hint, while the item's other lines stay.
TEST(NextCommand, ALineNamingATextWithANulIsLeftOut) {
    const std::string nul("4\0" "5", 3);
    const std::string line = Next::command(Next::words("builds expire", {nul}), 7);
    EXPECT_FALSE(Next::canName(line));
    EXPECT_FALSE(Next::canName(Next::command("builds list", 7, std::string("mac\0os", 6))));
    EXPECT_TRUE(Next::canName(Next::command(Next::words("builds expire", {"4 5"}), 7, "macos")));

    EXPECT_EQ(Next::hint("\nNext: ", line), "");
    EXPECT_EQ(Next::hint("\nNext: ", "morvu x", ", then y"), "\nNext: morvu x, then y");

    Next next(Commands{{"expire", line}, {"builds", "morvu builds list --app 7"}}, "builds",
              {Commands{{"expire", line}}, Commands{{"expire", line}, {"view", "v"}}});
    EXPECT_EQ(morvu::JsonText::parse(morvu::Format::json(R"({"builds":[{"n":1},{"n":2,"next":"old"}]})", next)),
              Json::parse(R"({"builds":[{"n":1},{"n":2,"next":{"view":"v"}}],
                              "next":{"builds":"morvu builds list --app 7"}})"));
    // every top-level line left out: the answer's own next stays, as with no commands
    EXPECT_EQ(morvu::JsonText::parse(morvu::Format::json(R"({"next":"cursor"})", Next(Commands{{"expire", line}}))),
              Json::parse(R"({"next":"cursor"})"));

    const std::vector<Next::NeedRow> rows{{"a", {"a", "first", Next::words("products view", {nul})}},
                                          {"b", {"b", "second", "prices set --product " + morvu::Format::shellWord(nul)}},
                                          {"c", {"c", "third", "products view p"}}};
    EXPECT_EQ(Next::matched({"a", "b", "c"}, rows), (std::vector<Next::Need>{rows[2].need}));
    EXPECT_EQ(Next::commandsFor({rows[0].need, {"a", "again", "two"}}, 7), (Commands{{"a", "morvu two --app 7"}}));
}

} // namespace NextTests
