/*
 * Tests the Format functions that turn app information into terminal lines, plus TestFlightText's
 * one-line confirmations after a set command. The Format functions cover content rights,
 * categories, the age rating with its answers, and the TestFlight test information page. Each test
 * builds an AppInfo, a TestInfo or plain values, then renders with the style off to compare exact
 * text, or on to check which parts are bold or dim. Styled output goes through terminal so the
 * marks become the sequences that bold and dim build here. One test feeds in control characters to
 * show they are stripped before output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Listing/AppInfoText.h"

namespace AppInfoTextTests {

namespace Format = morvu::Format;
using morvu::AgeRatingAnswer;
using morvu::AppInfo;
using morvu::ContentRights;
using morvu::TextStyle;
using Lines = morvu::TextLayout::Lines;

namespace {

// Shared styles: on renders bold and dim marks, off renders plain text.
const TextStyle on{true};
const TextStyle off{false};

// Both forms end with the same closing sequence, so the expected strings depend on this pairing.
std::string bold(const std::string& s) { return "\x1b[1m" + s + "\x1b[22m"; }
std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// Only the rating and the answers are set, and every other field keeps its default.
AppInfo rated(std::optional<std::string> rating, std::map<std::string, AgeRatingAnswer> answers) {
    AppInfo info;
    info.ageRating = std::move(rating);
    info.answers = std::move(answers);
    return info;
}

} // namespace

TEST(AppInfoText, ContentRights) {
    // An unanswered question is flagged as required by App Review. The label is followed by two
    // spaces, as in the other two cases.
    EXPECT_EQ(Format::contentRights(std::nullopt, off), "Third-party content  not answered yet: App Review requires it");
    EXPECT_EQ(Format::contentRights(ContentRights::notUsed, off), "Third-party content  none");
    // With style on, only the label is dimmed, not the answer.
    EXPECT_EQ(TextStyle::forTerminal(Format::contentRights(ContentRights::used, on)), dim("Third-party content") + "  used, with the rights to it");
}

TEST(AppInfoText, Categories) {
    AppInfo::Categories c;
    c.primary = "games";
    c.primarySubcategories = std::vector<std::string>{"gamespuzzle", "gamesboard"};
    // Known category and subcategory ids become display names, and an unset secondary reads
    // "none".
    EXPECT_EQ(Format::categories(c, off), (Lines{"Primary    Games: Puzzle, Board", "Secondary  none"}));

    // unknown values pass unchanged; an empty list of subcategories still shows its colon
    c.primary = "foodanddrink";
    // "foodanddrink" is known and gets a display name, while the unknown "gameszombies" and
    // "kites" appear as they are. An empty but set subcategory list prints "kites: ", where an
    // unset one prints nothing after the name.
    c.primarySubcategories = std::vector<std::string>{"gameszombies"};
    c.secondary = "kites";
    c.secondarySubcategories = std::vector<std::string>{};
    EXPECT_EQ(terminal(Format::categories(c, on)),
              (Lines{dim("Primary") + "    Food & Drink: gameszombies", dim("Secondary") + "  kites: "}));
    // The table of display names holds 44 entries, so adding a category changes this count.
    EXPECT_EQ(Format::categoryNames().size(), 44u);
}

TEST(AppInfoText, RatingWords) {
    struct Case {
        std::optional<std::string> rating;
        const char* words;
    };
    // Known rating words map to age labels, unknown ones such as "twentyplus" pass through
    // unchanged, and no rating reads "not yet".
    for (const auto& c : std::vector<Case>{{"fourplus", "4+"},
                                           {"seventeenplus", "17+"},
                                           {"eighteen", "18+"},
                                           {"plusthirteenplus", "13+"},
                                           {"unrated", "unrated"},
                                           {"twentyplus", "twentyplus"},
                                           {std::nullopt, "not yet"}})
        EXPECT_EQ(Format::ageRating(c.rating), c.words) << c.rating.value_or("(none)");
}

TEST(AppInfoText, AgeRatingGroupsAnswersWithOneValueColumn) {
    // Text answers from the frequency words go under "How often", booleans under "Yes or no", and
    // anything else under "Other". "ninetoeleven" lands in "Other" and is shown raw. Keys are
    // split at capitals and lowered. Within a group, answers follow key order.
    auto info = rated("seventeenplus", {
                                           {"violenceCartoonOrFantasy", AgeRatingAnswer::ofText("infrequentormild")},
                                           {"gambling", AgeRatingAnswer::ofFlag(false)},
                                           {"horrorOrFearThemes", AgeRatingAnswer::ofText("none")},
                                           {"kidsAgeBand", AgeRatingAnswer::ofText("ninetoeleven")},
                                           {"lootBox", AgeRatingAnswer::ofFlag(true)},
                                           {"alcoholTobaccoOrDrugUseOrReferences", AgeRatingAnswer::ofText("frequentorintense")},
                                       });
    // the longest label, "alcohol tobacco or drug use or references", is 41 characters
    EXPECT_EQ(Format::ageRating(info, off), (Lines{
                                                "Rated 17+",
                                                "",
                                                "How often",
                                                "  alcohol tobacco or drug use or references  frequent or intense",
                                                "  horror or fear themes                      none",
                                                "  violence cartoon or fantasy                infrequent or mild",
                                                "",
                                                "Yes or no",
                                                "  gambling                                   no",
                                                "  loot box                                   yes",
                                                "",
                                                "Other",
                                                "  kids age band                              ninetoeleven",
                                            }));
}

TEST(AppInfoText, AgeRatingStyledAndSparse) {
    // With no rating and no answers, only the bold "Not rated yet" line is left, with no group
    // headings.
    EXPECT_EQ(terminal(Format::ageRating(rated(std::nullopt, {}), on)), (Lines{bold("Not rated yet")}));
    EXPECT_EQ(Format::ageRating(AppInfo{}, off), (Lines{"Not rated yet"}));
    // The unknown rating "pg" is shown as given. With one answer, the label pads only to its own
    // width, and the dim mark covers the label but not the indent.
    EXPECT_EQ(terminal(Format::ageRating(rated("pg", {{"gambling", AgeRatingAnswer::ofFlag(true)}}), on)),
              (Lines{bold("Rated pg"), "", bold("Yes or no"), "  " + dim("gambling") + "  yes"}));
}

TEST(AppInfoText, AgeRatingKeepsAMultiLineAnswerInItsGroup) {
    // "Yes or no" comes before "Other" whatever the key order. The second line of a text answer is
    // indented to the value column: "  a  " is 5 characters, so "lines" follows 5 spaces.
    auto info = rated("fourplus", {{"a", AgeRatingAnswer::ofText("two\nlines")}, {"b", AgeRatingAnswer::ofFlag(true)}});
    EXPECT_EQ(Format::ageRating(info, off),
              (Lines{"Rated 4+", "", "Yes or no", "  b  yes", "", "Other", "  a  two", "     lines"}));
}

namespace {

// This is a complete TestInfo: a review detail with contact, demo account and notes, and two
// localizations listed en-US first, then de-DE.
morvu::TestInfo fullInfo() {
    morvu::TestInfo info;
    morvu::ReviewDetail review;
    review.contactFirstName = "Ada";
    review.contactLastName = "Lovelace";
    review.contactEmail = "ada@example.com";
    review.contactPhone = "+1 555 0100";
    review.demoAccountRequired = true;
    review.demoAccountName = "demo@example.com";
    review.notes = "Tap the koala twice.";
    info.review = review;
    morvu::BetaLanguage en;
    en.locale = "en-US";
    en.description = "Try the new maps.";
    en.feedbackEmail = "beta@example.com";
    morvu::BetaLanguage de;
    de.locale = "de-DE";
    de.description = "Neue Karten.";
    de.privacyPolicyUrl = "https://example.com/privacy";
    info.localizations = {en, de};
    return info;
}

} // namespace

TEST(AppInfoTextTestInfo, FullPageReadyForReview) {
    // Localizations are shown sorted by locale, so de-DE comes before en-US. Each unset field
    // shows an en dash, and with nothing missing the page ends in the ready line.
    EXPECT_EQ(Format::testInfo(fullInfo(), "app 1234", off),
              (Lines{
                  // the identifiers end flush with the contact line, 59 characters wide
                  "TestFlight test information" + std::string(24, ' ') + "app 1234",
                  "",
                  "Beta App Review",
                  "  Contact      Ada Lovelace \u00B7 ada@example.com \u00B7 +1 555 0100",
                  "  Sign-in      required, as demo@example.com",
                  "  Notes        Tap the koala twice.",
                  "",
                  "What testers read in de-DE",
                  "  Description  Neue Karten.",
                  "  Feedback     \u2013",
                  "  Marketing    \u2013",
                  "  Privacy      https://example.com/privacy",
                  "",
                  "What testers read in en-US",
                  "  Description  Try the new maps.",
                  "  Feedback     beta@example.com",
                  "  Marketing    \u2013",
                  "  Privacy      \u2013",
                  "",
                  "\u2713 Ready for Beta App Review.",
              }));
}

TEST(AppInfoTextTestInfo, ContactAndSignInEdges) {
    auto info = fullInfo();
    info.localizations.clear();
    info.review->contactFirstName.reset();
    info.review->contactLastName.reset();
    info.review->contactPhone = "";
    info.review->demoAccountName.reset();
    info.review->notes = "";
    // With no names, the contact is the email alone, and the empty phone is dropped just like an
    // unset one. A required demo account with no name shows "?". Empty notes leave out their line.
    // Empty identifiers mean no padding after the title, and no localizations give the bare
    // heading with "none yet".
    auto lines = Format::testInfo(info, "", off);
    EXPECT_EQ(lines, (Lines{"TestFlight test information", "", "Beta App Review", "  Contact      ada@example.com",
                            "  Sign-in      required, as ?", "", "What testers read", "  none yet", "",
                            "\u2713 Ready for Beta App Review."}));

    // Once every contact part is gone, the contact shows a dimmed en dash.
    info.review->contactEmail.reset();
    info.review->demoAccountRequired = false;
    lines = terminal(Format::testInfo(info, "", on));
    // Labels are padded to width before they are dimmed, so the spaces fall inside the dim mark.
    EXPECT_EQ(lines.at(3), "  " + dim("Contact    ") + "  " + dim("\u2013"));
    EXPECT_EQ(lines.at(4), "  " + dim("Sign-in    ") + "  not required");
    // The check mark of the ready line gets its own escape sequence, while the sentence stays
    // plain.
    EXPECT_EQ(lines.back(), "\x1b[32m\u2713\x1b[39m Ready for Beta App Review.");
}

TEST(AppInfoTextTestInfo, WithoutReviewAndWithNeeds) {
    morvu::TestInfo info;
    info.missing = {"description", "feedbackEmail", "contact", "somethingnew"};
    // Without a review, the page explains when it will appear. Each missing name the tool knows
    // gets a line with the command that supplies it, in the order given, and the unknown
    // "somethingnew" gets no line.
    EXPECT_EQ(Format::testInfo(info, "", off),
              (Lines{
                  "TestFlight test information",
                  "",
                  "Beta App Review",
                  "  none yet: App Store Connect makes it with the app's first build",
                  "",
                  "What testers read",
                  "  none yet",
                  "",
                  "Beta App Review still needs, for external testers",
                  "  a description: morvu testflight info set --language en-US --description <text>",
                  "  a feedback email: morvu testflight info set --language en-US --feedback-email <address>",
                  "  a contact: morvu testflight info set --contact-first-name <name> --contact-last-name <name> "
                  "--contact-email <address> --contact-phone <number>",
              }));
    auto styled = terminal(Format::testInfo(info, "", on));
    // The first hint is at index 9, and only its command is dimmed.
    EXPECT_EQ(styled.at(9), "  a description: " + dim("morvu testflight info set --language en-US --description <text>"));

    // nothing the tool knows how to supply: the title alone
    info.missing = {"somethingnew"};
    // The heading stays even when no hint follows it.
    EXPECT_EQ(Format::testInfo(info, "", off).back(), "Beta App Review still needs, for external testers");
}

TEST(AppInfoText, ServiceTextsLoseTheirControlCharacters) {
    AppInfo::Categories c;
    c.primary = "kites\x1b[2J";
    // Only the escape byte is removed, so the printable "[2J" after it remains as text.
    EXPECT_EQ(Format::categories(c, off).front(), "Primary    kites[2J");
    // The trailing bell character is dropped from the rating word.
    EXPECT_EQ(Format::ageRating(std::optional<std::string>("pg\x07")), "pg");
    auto info = rated("r\x1b", {{"kids\rBand", AgeRatingAnswer::ofText("a\xc2\x9b\tb\nc")}});
    // The key's CR is a break (a space), and its capital starts a word of its own.
    EXPECT_EQ(Format::ageRating(info, off), (Lines{"Rated r", "", "Other", "  kids  band  a b", "              c"}));

    morvu::TestInfo test;
    test.review = morvu::ReviewDetail{};
    test.review->contactFirstName = "Ada\x1b]0;title\x07";
    test.review->notes = "Tap\x7f twice.";
    morvu::BetaLanguage language;
    language.locale = "en-US\x1b";
    language.description = "Line one\nline\x08 two";
    test.localizations = {language};
    const auto lines = Format::testInfo(test, "", off);
    // No line of the rendered page holds a byte below 0x20 other than a tab.
    for (const auto& line : lines)
        for (char ch : line) EXPECT_TRUE(ch == '\t' || static_cast<unsigned char>(ch) >= 0x20) << line;
    // In the name, only the escape and the bell are removed, leaving "]0;title" as plain text.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Contact      Ada]0;title"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "What testers read in en-US"), lines.end());
}

TEST(TestFlightDoneLines, NameWhatWasSetInAFixedOrder) {
    namespace Text = morvu::TestFlightText;
    // Fields are named in a fixed order: description, feedback email, marketing URL, then privacy
    // policy URL. The order in which they were passed doesn't matter. Two names are joined by
    // "and", and longer lists use commas with "and" before the last.
    EXPECT_EQ(Text::setTestInfo({"privacyPolicyUrl", "description"}, "en-US"),
              "\u2713 Set the test information in en-US: its description and privacy policy URL.");
    // The unknown "somethingNew" is left out of the sentence.
    EXPECT_EQ(Text::setTestInfo({"privacyPolicyUrl", "marketingUrl", "somethingNew", "feedbackEmail", "description"}, "de-DE"),
              "\u2713 Set the test information in de-DE: its description, feedback email, marketing URL and privacy "
              "policy URL.");
    // The three flags are contact, sign-in and notes, and the sentence names only those that are
    // true, in that order.
    EXPECT_EQ(Text::setReview(false, true, false), "\u2713 Set what Beta App Review is told: its sign-in.");
    EXPECT_EQ(Text::setReview(true, false, true), "\u2713 Set what Beta App Review is told: its contact and notes.");
    EXPECT_EQ(Text::setReview(true, true, true), "\u2713 Set what Beta App Review is told: its contact, sign-in and notes.");
}

TEST(AppInfoTextCategoriesSet, OneSentenceForBothCategories) {
    using Subs = std::vector<std::string>;
    struct Case {
        std::optional<std::string> primary;
        Subs subs;
        std::optional<std::string> secondary;
        Subs secondarySubs;
        std::string line;
    } cases[] = {
        {"GAMES", {"PUZZLE", "BOARD"}, "None", {}, "\u2713 Set the primary category to GAMES (PUZZLE, BOARD) and took the secondary off."},
        {"GAMES", {}, "UTILITIES", {}, "\u2713 Set the primary category to GAMES and the secondary to UTILITIES."},
        {std::nullopt, {}, "NONE", {}, "\u2713 Took the secondary category off."},
        {std::nullopt, {}, "GAMES", {"CARD"}, "\u2713 Set the secondary category to GAMES (CARD)."},
    };
    // "None" and "NONE" both mean taking the secondary category off, and an unset primary is left
    // out of the sentence. Subcategories appear in parentheses, and values keep the case they were
    // given in.
    for (const auto& c : cases) EXPECT_EQ(Format::categoriesSet(c.primary, c.subs, c.secondary, c.secondarySubs), c.line);
}

} // namespace AppInfoTextTests
