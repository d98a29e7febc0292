/*
 * Checks how an update-prompt policy is read and turned into text. A policy is decoded from JSON,
 * and MorvuKitText::updatePrompts lays out one row per platform, a blank line, then three setting
 * rows. languageName gives English names for language codes. messageSaved builds the confirmation
 * after a message is saved or removed, and the next command to run. Most texts are checked
 * unstyled, and one styled check goes through TextStyle::forTerminal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Kit/UpdatePromptPolicy.h"
#include "MorvuCLI/Kit/UpdatePromptText.h"
#include "support/Decoding.h"
#include "support/Moments.h"

namespace UpdatePromptTextTests {

using morvu::TextStyle;
using morvu::UpdatePolicy;
namespace MorvuKitText = morvu::MorvuKitText;

namespace {

using morvu::test::at;
using morvu::test::read;

// Ends every line with a newline, so a whole block compares as one string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

} // namespace

TEST(UpdatePolicyModel, ReadsAndRefuses) {
    // Only platforms and messages are required, and a policy without strict mode or a language
    // reads both as absent.
    const auto empty = read<UpdatePolicy>(R"({"platforms":[],"messages":[]})");
    EXPECT_FALSE(empty.requireVersion);
    EXPECT_FALSE(empty.language);
    EXPECT_EQ(read<UpdatePolicy>(R"({"platforms":[{"platform":"ios"}],"messages":[{},"x",null]})").messages.size(), 3u);
    morvu::test::expectRefused<UpdatePolicy>(R"({"platforms":[]})");
    // Refused in turn: no messages array, and a latest release without its release moment.
    morvu::test::expectRefused<UpdatePolicy>(R"({"platforms":[{"platform":"ios","latest":{"version":"2.1"}}],"messages":[]})");
}

TEST(UpdatePromptText, ThePolicyForEachPlatformThenItsSettings) {
    const auto policy = read<UpdatePolicy>(R"({"platforms":[
        {"platform":"iphone","latest":{"version":"2.1","releasedAt":"2025-03-02T20:00:00Z"},"minimumVersion":"2.0"},
        {"platform":"appletv"},
        {"platform":"watchos","minimumVersion":"1.0"}],
      "requireVersion":true,"language":"sv","messages":[{},{}]})");
    // Known platforms get their display names, as iphone gives iPhone, while watchos stays as
    // typed. Released Mar 2 at 20:00 is three days before the given moment. No latest reads "not
    // on the App Store yet", and no minimum reads "no minimum".
    EXPECT_EQ(joined(MorvuKitText::updatePrompts(policy, TextStyle{false}, at("2025-03-05T20:00:00Z"))),
              "iPhone    latest 2.1, released 3 days ago  minimum 2.0\n"
              "Apple TV  not on the App Store yet         no minimum\n"
              "watchos   not on the App Store yet         minimum 1.0\n"
              "\n"
              "Strict mode  on\n"
              "Language     Swedish\n"
              "Messages     2 of your own\n");
    const auto lines = MorvuKitText::updatePrompts(policy, TextStyle{true}, at("2025-03-05T20:00:00Z"));
    // With styling on, "no minimum" is dimmed.
    EXPECT_NE(TextStyle::forTerminal(lines[1]).find("\x1b[2mno minimum\x1b[22m"), std::string::npos) << lines[1];
}

TEST(UpdatePromptText, WithoutPlatformsOnlyTheSettings) {
    const auto policy = read<UpdatePolicy>(R"({"platforms":[],"messages":[],"language":"qx"})");
    // With no platforms the blank line goes too. An unknown code is shown as typed, and no
    // messages of your own read as MorvuKit's.
    EXPECT_EQ(joined(MorvuKitText::updatePrompts(policy, TextStyle{false}, at("2025-03-05T20:00:00Z"))),
              "Strict mode  off\n"
              "Language     qx\n"
              "Messages     MorvuKit's\n");
    const auto own = read<UpdatePolicy>(R"({"platforms":[],"messages":[]})");
    // Without a language, the second setting row names the app's own.
    EXPECT_EQ(MorvuKitText::updatePrompts(own, TextStyle{false}, at("2025-03-05T20:00:00Z"))[1], "Language     the app's own");
}

TEST(UpdatePromptText, LanguageNamesInEnglish) {
    struct Case {
        const char* typed;
        const char* name;
    };
    // Codes match whatever their case, a region is named in brackets, and anything unknown, even
    // empty text, comes back unchanged.
    for (const auto& c : std::vector<Case>{{"en", "English"},
                                           {"sv", "Swedish"},
                                           {"SV", "Swedish"},
                                           {"pt-BR", "Portuguese (Brazil)"},
                                           {"qx", "qx"},
                                           {"not a language", "not a language"},
                                           {"", ""}})
        EXPECT_EQ(MorvuKitText::languageName(c.typed), c.name) << c.typed;
}

TEST(UpdatePromptText, MessageSavedNamesWhatWhereAndTheNextLanguage) {
    using std::nullopt;
    struct Case {
        const char* kind;
        const char* language;
        std::optional<std::string> version;
        std::optional<std::string> platform;
        bool removed;
        const char* text;
    };
    // The kind names the screen: required is the update screen, available the banner, popup the
    // popup. The scope reads every version, every version of a platform, or a platform and
    // version. The next language is English after any Swedish code and Swedish otherwise, and a
    // removal gets no next command.
    for (const auto& c : std::vector<Case>{
             {"required", "en", nullopt, nullopt, false,
              "\u2713 Saved the update screen's message in English, for every version.\n"
              "Next: morvu kit update-prompts message --kind required --language sv --text \u2026"},
             {"available", "sv", "2.4", "macos", true, "\u2713 Removed the update banner's message in Swedish, for macOS 2.4."},
             {"available", "sv-SE", "2.0", "macos", false,
              "\u2713 Saved the update banner's message in Swedish (Sweden), for macOS 2.0.\n"
              "Next: morvu kit update-prompts message --kind available --version 2.0 --platform macos --language en --text \u2026"},
             {"popup", "SV", nullopt, "ios", false,
              "\u2713 Saved the popup message in Swedish, for every iOS version.\n"
              "Next: morvu kit update-prompts message --kind popup --platform ios --language en --text \u2026"},
             {"required", "de", "2.4", nullopt, false,
              "\u2713 Saved the update screen's message in German, for 2.4.\n"
              "Next: morvu kit update-prompts message --kind required --version 2.4 --language sv --text \u2026"},
         })
        EXPECT_EQ(MorvuKitText::messageSaved(c.kind, c.language, c.version, c.platform, c.removed), c.text) << c.text;
}

} // namespace UpdatePromptTextTests
