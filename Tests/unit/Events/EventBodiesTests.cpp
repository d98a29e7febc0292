/*
 * Checks how event request bodies are built. Language texts become a JSON body holding only the
 * texts given, plus a done line naming what was set. A review submission names its platform and
 * adds withVersion only when asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Events/EventBodies.h"

namespace morvu::EventBodiesTests {

// Takes its arguments in the order name, short description, long description; an absent one counts
// as not given.
EventBodies::LanguageTexts texts(std::optional<std::string> name, std::optional<std::string> shortText,
                                 std::optional<std::string> longText) {
    return {std::move(name), std::move(shortText), std::move(longText)};
}

TEST(EventBodies, LanguageDoneLines) {
    struct Case {
        const char* event;
        EventBodies::LanguageTexts given;
        const char* done;
    } cases[] = {
        {"Winter Climb", texts("Vinterklättring", {}, {}), "\u2713 Set Winter Climb's name in sv: Vinterklättring."},
        {"Sprints", texts("S", {}, {}), "\u2713 Set Sprints' name in sv: S."},
        {"BOSS", texts({}, "a", {}), "\u2713 Set BOSS's short description in sv."},
        {"Winter Climb", texts({}, "a", "b"), "\u2713 Set Winter Climb's short description and long description in sv."},
        {"Sprints", texts("S", "", "b"), "\u2713 Set Sprints' name, short description and long description in sv."},
        {"Winter Climb", texts("W", {}, "b"), "\u2713 Set Winter Climb's name and long description in sv."},
    };
    // A name ending in a lower-case s takes a bare apostrophe, while BOSS still takes 's. The
    // name's value is shown only when it is the only text set, and three parts are joined with a
    // comma and "and".
    for (const auto& c : cases) EXPECT_EQ(c.given.done(c.event, "sv"), c.done);
}

TEST(EventBodies, OnlyGivenTextsAreSent) {
    EXPECT_EQ(JsonText::body(texts({}, "", {}).body()), R"({"shortDescription":""})") << "an empty text is still given";
    EXPECT_EQ(JsonText::body(texts("n", "s", "l").body()), R"({"name":"n","shortDescription":"s","longDescription":"l"})");
    EXPECT_EQ(JsonText::body(texts("n", {}, "l").body()), R"({"name":"n","longDescription":"l"})");
    EXPECT_FALSE(texts({}, {}, {}).any());
}

TEST(EventBodies, ReviewSubmission) {
    EXPECT_EQ(JsonText::body(EventBodies::reviewSubmission("ios", false)), R"({"platform":"ios"})");
    EXPECT_EQ(JsonText::body(EventBodies::reviewSubmission("macos", true)), R"({"platform":"macos","withVersion":true})");
}

} // namespace morvu::EventBodiesTests
