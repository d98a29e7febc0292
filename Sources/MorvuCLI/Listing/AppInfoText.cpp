/*
 * Formats app information and TestFlight test information as terminal lines. This covers
 * categories by display name, the age rating with its answers grouped by kind, the content-rights
 * line, the confirmation after categories are set, and a test-information page. Service values
 * without a known name are shown as they come, put on one line or passed through `shown`. Layout
 * is left to TextLayout's labelled, section, joined and page.
 */
#include "MorvuCLI/Listing/AppInfoText.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"

namespace morvu::Format {
namespace {

using Lines = TextLayout::Lines;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// No separator is added while the output is still empty, so {"", "x"} gives "x".
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// An id missing from the table is shown as sent, on one line. For example, "gamespuzzle" reads
// "Puzzle".
std::string categoryName(const std::string& value) {
    const auto& names = categoryNames();
    auto found = names.find(value);
    return found == names.end() ? Unicode::onOneLine(value) : found->second;
}

// Without a category the text is "none". Subcategories follow a colon, as in "Games: Puzzle,
// Board".
std::string category(const std::optional<std::string>& value, const std::optional<std::vector<std::string>>& subcategories) {
    if (!value) return "none";
    std::string text = categoryName(*value);
    if (subcategories) {
        std::vector<std::string> names;
        for (const auto& sub : *subcategories) names.push_back(categoryName(sub));
        text += ": " + join(names, ", ");
    }
    return text;
}

// The words of the questionnaire's frequency levels.
const std::map<std::string, std::string, std::less<>>& ageRatingWords() {
    static const std::map<std::string, std::string, std::less<>> words{
        {"none", "none"},
        {"infrequentormild", "infrequent or mild"},
        {"frequentorintense", "frequent or intense"},
    };
    return words;
}

// A question key in lower camel case as lower-case words: "horrorOrFear" → "horror or fear".
std::string questionLabel(std::string_view key) {
    std::string label;
    // Only ASCII capitals are split off and lowered, and digits and other characters stay as they
    // are.
    for (char c : shown(key)) {
        if (c >= 'A' && c <= 'Z') {
            label += ' ';
            label += static_cast<char>(c - 'A' + 'a');
        } else {
            label += c;
        }
    }
    return label;
}

std::string answerWords(const AgeRatingAnswer& answer) {
    // Known frequency words are spelled out. Any other text goes through `shown`, so it can still
    // reach the "Other" group.
    if (answer.kind == AgeRatingAnswer::Kind::flag) return answer.flag ? "yes" : "no";
    auto found = ageRatingWords().find(answer.text);
    return found == ageRatingWords().end() ? shown(answer.text) : found->second;
}

// Rows of the test information card. Every label is as long as the longest one any block uses,
// so all blocks put their values in the same column.
Lines cardRows(const std::vector<std::pair<std::string, std::optional<std::string>>>& rows, TextStyle style) {
    // "Description" is the longest label of the review and language blocks, at 11 characters.
    constexpr std::size_t labelWidth = std::string_view("Description").size();
    Pairs pairs;
    for (const auto& [label, value] : rows)
        pairs.emplace_back(TextLayout::pad(label, labelWidth), value ? *value : style.dim("\u2013"));
    return TextLayout::labelled(pairs, style);
}

// Both a missing text and an empty one count as not given.
bool given(const std::optional<std::string>& text) { return text && !text->empty(); }

Lines betaReviewBlock(const std::optional<ReviewDetail>& review, TextStyle style) {
    // Without review details the block is a single explanatory line.
    if (!review) return TextLayout::section("Beta App Review", {"none yet: App Store Connect makes it with the app's first build"}, style);
    std::vector<std::string> names;
    if (review->contactFirstName) names.push_back(*review->contactFirstName);
    if (review->contactLastName) names.push_back(*review->contactLastName);
    std::vector<std::string> contact;
    // The emptiness check drops a name made only of empty parts. {"", ""} joins to "", while {"",
    // "Smith"} gives "Smith".
    if (!names.empty() && !join(names, " ").empty()) contact.push_back(join(names, " "));
    if (given(review->contactEmail)) contact.push_back(*review->contactEmail);
    if (given(review->contactPhone)) contact.push_back(*review->contactPhone);

    std::vector<std::pair<std::string, std::optional<std::string>>> rows;
    // Contact parts are joined with a middle dot. No parts leaves the value missing, so the row
    // shows the dash.
    rows.emplace_back("Contact", contact.empty() ? std::nullopt : std::optional(join(contact, " \u00B7 ")));
    // A required sign-in without an account name shows "?".
    rows.emplace_back("Sign-in", review->demoAccountRequired ? "required, as " + review->demoAccountName.value_or("?")
                                                             : std::string("not required"));
    // The Notes row appears only when notes are given.
    if (given(review->notes)) rows.emplace_back("Notes", *review->notes);
    return TextLayout::section("Beta App Review", cardRows(rows, style), style);
}

std::vector<Lines> languageBlocks(const std::vector<BetaLanguage>& localizations, TextStyle style) {
    // Without any language the page gets one "none yet" section.
    if (localizations.empty()) return {TextLayout::section("What testers read", {"none yet"}, style)};
    std::vector<const BetaLanguage*> sorted;
    for (const auto& language : localizations) sorted.push_back(&language);
    // Pointers are sorted so the languages aren't copied. Locales are compared byte by byte, and
    // equal ones keep the service's order.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->locale < b->locale; });
    std::vector<Lines> blocks;
    for (const auto* language : sorted) {
        Lines rows = cardRows({{"Description", language->description},
                               {"Feedback", language->feedbackEmail},
                               {"Marketing", language->marketingUrl},
                               {"Privacy", language->privacyPolicyUrl}},
                              style);
        blocks.push_back(TextLayout::section("What testers read in " + language->locale, rows, style));
    }
    return blocks;
}

Lines closingBlock(const TestInfo& info, TextStyle style) {
    // An empty list of what is missing gives one ready line. Otherwise each need from
    // NextFor::needs shows its label and its command, dimmed.
    if (info.missing.empty()) return {style.line("\u2713 Ready for Beta App Review.")};
    Lines lines;
    for (const auto& need : NextFor::needs(info)) lines.push_back(need.label + ": " + style.dim("morvu " + need.words));
    return TextLayout::section("Beta App Review still needs, for external testers", lines, style);
}

} // namespace

// Maps the service's category ids to display names. Game subcategories drop the "games" prefix, so
// "gamesmusic" and "music" both read "Music".
const std::map<std::string, std::string, std::less<>>& categoryNames() {
    static const std::map<std::string, std::string, std::less<>> names{
        {"books", "Books"},
        {"business", "Business"},
        {"developertools", "Developer Tools"},
        {"education", "Education"},
        {"entertainment", "Entertainment"},
        {"finance", "Finance"},
        {"foodanddrink", "Food & Drink"},
        {"games", "Games"},
        {"graphicsanddesign", "Graphics & Design"},
        {"healthandfitness", "Health & Fitness"},
        {"lifestyle", "Lifestyle"},
        {"magazinesandnewspapers", "Magazines & Newspapers"},
        {"medical", "Medical"},
        {"music", "Music"},
        {"navigation", "Navigation"},
        {"news", "News"},
        {"photoandvideo", "Photo & Video"},
        {"productivity", "Productivity"},
        {"reference", "Reference"},
        {"shopping", "Shopping"},
        {"socialnetworking", "Social Networking"},
        {"sports", "Sports"},
        {"stickers", "Stickers"},
        {"travel", "Travel"},
        {"utilities", "Utilities"},
        {"weather", "Weather"},
        {"gamesaction", "Action"},
        {"gamesadventure", "Adventure"},
        {"gamescasual", "Casual"},
        {"gamesboard", "Board"},
        {"gamescard", "Card"},
        {"gamescasino", "Casino"},
        {"gamesdice", "Dice"},
        {"gameseducational", "Educational"},
        {"gamesfamily", "Family"},
        {"gamesmusic", "Music"},
        {"gamespuzzle", "Puzzle"},
        {"gamesracing", "Racing"},
        {"gamesroleplaying", "Role Playing"},
        {"gamessimulation", "Simulation"},
        {"gamessports", "Sports"},
        {"gamesstrategy", "Strategy"},
        {"gamestrivia", "Trivia"},
        {"gamesword", "Word"},
    };
    return names;
}

std::string contentRights(const std::optional<ContentRights>& rights, TextStyle style) {
    // No answer at all reads as not answered yet, which is different from "none".
    std::string value = !rights                             ? "not answered yet: App Review requires it"
                        : *rights == ContentRights::notUsed ? "none"
                                                            : "used, with the rights to it";
    // labelled lays out the single pair, and its first line is the whole result.
    return TextLayout::labelled({{"Third-party content", value}}, style).front();
}

Lines categories(const AppInfo::Categories& c, TextStyle style) {
    return TextLayout::labelled({{"Primary", category(c.primary, c.primarySubcategories)},
                                 {"Secondary", category(c.secondary, c.secondarySubcategories)}},
                                style);
}

std::string ageRating(const std::optional<std::string>& rating) {
    // A rating that is absent reads "not yet".
    if (!rating) return "not yet";
    static const std::map<std::string, std::string, std::less<>> words{
        {"four", "4+"},          {"nine", "9+"},       {"twelve", "12+"},   {"thirteen", "13+"},
        {"sixteen", "16+"},      {"seventeen", "17+"}, {"eighteen", "18+"},
    };
    std::string bare = *rating;
    // Every "plus" is removed before the lookup, so "seventeenplus" gives "seventeen" and then
    // "17+". Unknown ratings are shown as sent, on one line.
    for (auto at = bare.find("plus"); at != std::string::npos; at = bare.find("plus", at)) bare.erase(at, 4);
    auto found = words.find(bare);
    return found == words.end() ? Unicode::onOneLine(*rating) : found->second;
}

Lines ageRating(const AppInfo& info, TextStyle style) {
    // std::map keeps the questions sorted by key already.
    Pairs pairs;
    // Without answers, pairs stays empty and the output is the rating heading alone.
    if (info.answers)
        for (const auto& [key, answer] : *info.answers) pairs.emplace_back(questionLabel(key), answerWords(answer));
    // Laid out together, so every group puts its values in the same column.
    Lines lines = TextLayout::labelled(pairs, style);

    Lines often, yesNo, other;
    std::size_t next = 0;
    for (const auto& [label, value] : pairs) {
        // Grouping goes by the shown words, not the kind of answer. "infrequentormild" lands in
        // "How often", and a text answer reading "yes" lands in "Yes or no".
        Lines& group = value == "none" || value == "infrequent or mild" || value == "frequent or intense" ? often
                       : value == "yes" || value == "no"                                                 ? yesNo
                                                                                                         : other;
        // A text answer of several lines was laid out as several lines; they stay together.
        std::size_t count = 1 + static_cast<std::size_t>(std::count(value.begin(), value.end(), '\n'));
        // This relies on labelled giving one line per line of each value, in the order of the
        // pairs. The bound keeps next inside lines.
        for (std::size_t i = 0; i < count && next < lines.size(); ++i) group.push_back(lines[next++]);
    }

    // The heading comes first: the rating in bold, or "Not rated yet". Empty groups get no
    // section.
    std::vector<Lines> sections{{style.bold(info.ageRating ? "Rated " + ageRating(info.ageRating) : "Not rated yet")}};
    if (!often.empty()) sections.push_back(TextLayout::section("How often", often, style));
    if (!yesNo.empty()) sections.push_back(TextLayout::section("Yes or no", yesNo, style));
    if (!other.empty()) sections.push_back(TextLayout::section("Other", other, style));
    return TextLayout::joined(sections);
}

std::string categoriesSet(const std::optional<std::string>& primary, const std::vector<std::string>& subcategories,
                          const std::optional<std::string>& secondary,
                          const std::vector<std::string>& secondarySubcategories) {
    // A category with subcategories reads "Games (Puzzle, Board)".
    auto named = [](const std::string& category, const std::vector<std::string>& subs) {
        return subs.empty() ? category : category + " (" + joined(subs, ", ") + ")";
    };
    std::vector<std::string> parts;
    if (primary) parts.push_back("Set the primary category to " + named(*primary, subcategories));
    if (secondary) {
        const bool afterPrimary = !parts.empty();
        // "none" in any ASCII letter case takes the secondary category off. For example, a primary
        // of Games and a secondary of "None" give "✓ Set the primary category to Games and took
        // the secondary off."
        if (Unicode::asciiLowered(*secondary) == "none")
            parts.emplace_back(afterPrimary ? "took the secondary off" : "Took the secondary category off");
        else
            parts.push_back((afterPrimary ? "the secondary to " : "Set the secondary category to ") +
                            named(*secondary, secondarySubcategories));
    }
    return "\u2713 " + joined(parts, " and ") + ".";
}

Lines testInfo(const TestInfo& answer, std::string_view ids, TextStyle style) {
    // Names, notes and addresses come from other people: no control characters reach the terminal.
    const TestInfo info = shownTexts(answer);
    // Blocks come in a fixed order: Beta App Review, then the languages sorted by locale, then
    // what is still needed.
    std::vector<Lines> blocks{betaReviewBlock(info.review, style)};
    for (auto& block : languageBlocks(info.localizations, style)) blocks.push_back(std::move(block));
    // What is still needed is read from the answer as sent, as the JSON answer's next commands are.
    blocks.push_back(closingBlock(answer, style));
    return TextLayout::page("TestFlight test information", ids, blocks, style);
}

} // namespace morvu::Format
