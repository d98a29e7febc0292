/*
 * Tests the text formatting of products. It covers the Format words for kinds, states and uploaded
 * files, the detail page of one product built by productDetails, and the grouped list built by
 * products with its state dots. Each page is a vector of lines. With a styled TextStyle the lines
 * carry style marks that TextStyle::forTerminal turns into escape sequences, so the styled tests
 * pass the lines through terminal and compare them with the bold and dim wrappers. The fixtures
 * are a fully filled subscription and a four-product list whose group id appears twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Products/ProductText.h"
#include "support/Decoding.h"

namespace ProductsTextTests {

namespace Format = morvu::Format;
using morvu::ProductDetails;
using morvu::ProductFile;
using morvu::ProductLanguage;
using morvu::StoreGroup;
using morvu::TextStyle;
using morvu::test::read;
using Lines = std::vector<std::string>;

namespace {

// TextStyle is built from a single flag: false yields unmarked lines and true yields lines with
// style marks.
const TextStyle plain{false};
const TextStyle styled{true};

// SGR 1 (bold) and SGR 2 (dim) are both ended by SGR 22, which resets intensity, so both wrappers
// close with the same sequence.
std::string bold(const std::string& s) { return "\x1b[1m" + s + "\x1b[22m"; }
std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

// What the terminal gets of the lines: the marks of our styles as their escape sequences.
Lines terminal(const Lines& lines) {
    Lines bytes;
    for (const auto& line : lines) bytes.push_back(TextStyle::forTerminal(line));
    return bytes;
}

// The arguments follow ProductLanguage's member order: locale, name, description, then the app
// name used by group languages.
ProductLanguage language(std::string locale, std::optional<std::string> name, std::optional<std::string> description,
                         std::optional<std::string> appName = std::nullopt) {
    return ProductLanguage{std::move(locale), std::move(name), std::move(description), std::move(appName)};
}

// A subscription with a group, languages given out of order, two images and nothing missing.
ProductDetails subscription() {
    ProductDetails d;
    d.product.productId = "pro.monthly";
    d.product.kind = "autorenewable";
    d.product.name = "Pro Monthly";
    d.product.state = "readytosubmit";
    d.product.groupId = "g1";
    d.product.period = "onemonth";
    // The locales are out of order so the page's sorting shows; de-DE has no description, which
    // checks that a row can end after the name.
    d.localizations = {language("fr-FR", "Pro Mensuel", "Tout débloquer"), language("de-DE", "Pro Monat", std::nullopt),
                       language("en-US", "Pro Monthly", "Unlock everything")};
    d.group = StoreGroup{"g1", "Pro"};
    // The group language's app name appears on the page as "shown with Koala Notes".
    d.groupLocalizations = std::vector<ProductLanguage>{language("en-US", "Pro", std::nullopt, "Koala Notes")};
    d.reviewScreenshot = ProductFile{"shot.png", "uploadcomplete"};
    // The expected page names only icon.png, so second.png, whose upload failed, doesn't show
    // there.
    d.images = {ProductFile{"icon.png", "complete"}, ProductFile{"second.png", "failed"}};
    return d;
}

morvu::ProductList sampleProducts() {
    // The products are not in section order, and g1 is listed twice, so the list page shows which
    // group name it takes (the first, "Pro") and that it moves subscriptions ahead of in-app
    // purchases.
    return read<morvu::ProductList>(R"({
        "products": [
            {"productId": "coins.100", "kind": "consumable", "name": "100 Coins", "state": "approved"},
            {"productId": "pro.monthly", "kind": "autorenewable", "name": "Pro Monthly", "state": "waitingforreview",
             "groupId": "g1", "period": "onemonth"},
            {"productId": "pro.yearly", "kind": "autorenewable", "state": "missingmetadata", "groupId": "g1",
             "period": "oneyear"},
            {"productId": "noads", "kind": "nonconsumable", "name": "Remove Ads"}
        ],
        "groups": [{"groupId": "g1", "name": "Pro"}, {"groupId": "g1", "name": "Second"}]
    })");
}

} // namespace

// productKind rewrites only kind words and productState only state words, and each returns any
// other word unchanged. Both removedfromsale states share one phrase, and matching is
// case-sensitive, so "InReview" stays as typed.
TEST(ProductsTextWords, KindsAndStatesHaveTheirPhrasesAndUnknownWordsStay) {
    struct Case {
        std::string word, kind, state;
    };
    const Case cases[] = {
        {"nonconsumable", "non-consumable", "nonconsumable"},
        {"nonrenewingsubscription", "non-renewing subscription", "nonrenewingsubscription"},
        {"autorenewable", "auto-renewable subscription", "autorenewable"},
        {"consumable", "consumable", "consumable"},
        {"missingmetadata", "missingmetadata", "missing metadata"},
        {"readytosubmit", "readytosubmit", "ready to submit"},
        {"waitingforreview", "waitingforreview", "waiting for review"},
        {"inreview", "inreview", "in review"},
        {"developeractionneeded", "developeractionneeded", "needs your action"},
        {"pendingbinaryapproval", "pendingbinaryapproval", "waiting for a version's review"},
        {"removedfromsale", "removedfromsale", "removed from sale"},
        {"developerremovedfromsale", "developerremovedfromsale", "removed from sale"},
        {"approved", "approved", "approved"},
        {"InReview", "InReview", "InReview"}, // compared exactly
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::productKind(c.word), c.kind) << c.word;
        EXPECT_EQ(Format::productState(c.word), c.state) << c.word;
    }
}

// fileText joins the file name and the state phrase with ", " and drops a missing part together
// with its separator; "complete" reads "ready" and an unknown state such as "processing" is shown
// as it is.
TEST(ProductsTextWords, FileTextLeavesOutMissingParts) {
    struct Case {
        std::optional<std::string> name, state;
        std::string text;
    };
    const Case cases[] = {
        {"icon.png", "complete", "icon.png, ready"},
        {std::nullopt, "complete", "ready"},
        {std::nullopt, std::nullopt, ""},
        {"icon.png", std::nullopt, "icon.png"},
        {"a.png", "uploadcomplete", "a.png, uploaded, Apple's checking it"},
        {"a.png", "awaitingupload", "a.png, waiting for its upload"},
        {"a.png", "failed", "a.png, Apple couldn't use it: upload it again"},
        {"a.png", "processing", "a.png, processing"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::fileText(ProductFile{c.name, c.state}), c.text) << c.text;
}

TEST(ProductsTextPage, ShowsFactsSortedLanguagesTheGroupAndTheReadyLines) {
    // The title pads the name so the id ends at the widest line. "Review screenshot  " (19
    // columns) plus "shot.png, uploaded, Apple's checking it" (39) makes 58, so "Pro Monthly" (11)
    // + 36 spaces + "pro.monthly" (11) is 58 as well. Fact labels are padded to 19 columns,
    // "onemonth" reads "1 month", and language rows are sorted by locale.
    EXPECT_EQ(Format::productDetails(subscription(), plain), (Lines{
                                                                 "Pro Monthly" + std::string(36, ' ') + "pro.monthly",
                                                                 "",
                                                                 "Kind               auto-renewable subscription",
                                                                 "Period             1 month",
                                                                 "Group              Pro",
                                                                 "State              ready to submit",
                                                                 "Review screenshot  shot.png, uploaded, Apple's checking it",
                                                                 "Promotional image  icon.png, ready",
                                                                 "",
                                                                 "Languages",
                                                                 "  de-DE  Pro Monat",
                                                                 "  en-US  Pro Monthly  Unlock everything",
                                                                 "  fr-FR  Pro Mensuel  Tout débloquer",
                                                                 "",
                                                                 "The group's languages",
                                                                 "  en-US  Pro  shown with Koala Notes",
                                                                 "",
                                                                 "✓ Ready for App Review.",
                                                                 "Next: morvu products submit pro.monthly",
                                                             }));
}

TEST(ProductsTextPage, StylesTitlesLabelsAndTheReadyLines) {
    auto lines = terminal(Format::productDetails(subscription(), styled));
    // The 19 lines are the same as the plain page; styling adds marks but neither adds nor removes
    // lines.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], bold("Pro Monthly") + std::string(36, ' ') + dim("pro.monthly"));
    // Only the label is dimmed; its padding spaces are left outside the dim span.
    EXPECT_EQ(lines[2], dim("Kind") + "               auto-renewable subscription");
    EXPECT_EQ(lines[9], bold("Languages"));
    // SGR 32 colours the tick green and SGR 39 resets the foreground colour.
    EXPECT_EQ(lines[17], "\x1b[32m✓\x1b[39m Ready for App Review.");
    EXPECT_EQ(lines[18], dim("Next: morvu products submit pro.monthly"));
}

// A product without a name takes its id as the title with no padding or repeated id. Facts that
// are absent (period, group, state) have no row at all, while the screenshot, image and language
// rows show "none yet" or "none". An absent state still counts as ready.
TEST(ProductsTextPage, AnUnnamedProductIsTitledByItsIdAndShowsWhatIsMissingInItsFacts) {
    ProductDetails d;
    d.product.productId = "coins.100";
    d.product.kind = "consumable";
    auto lines = Format::productDetails(d, plain);
    EXPECT_EQ(lines, (Lines{
                         "coins.100",
                         "",
                         "Kind               consumable",
                         "Review screenshot  none yet",
                         "Promotional image  none",
                         "",
                         "Languages",
                         "  none yet",
                         "",
                         "✓ Ready for App Review.",
                         "Next: morvu products submit coins.100",
                     }));
}

// As these cases show, an absent state, readytosubmit and rejected end the page with the ready
// lines. The other listed states end it at the group's last language row, with no review section.
TEST(ProductsTextPage, TheReviewSectionDependsOnTheState) {
    struct Case {
        std::optional<std::string> state;
        bool ready;
    };
    const Case cases[] = {
        {std::nullopt, true},        {"readytosubmit", true},          {"rejected", true},
        {"approved", false},         {"waitingforreview", false},      {"inreview", false},
        {"pendingbinaryapproval", false}, {"removedfromsale", false}, {"developerremovedfromsale", false},
    };
    for (const auto& c : cases) {
        auto d = subscription();
        d.product.state = c.state;
        auto lines = Format::productDetails(d, plain);
        EXPECT_EQ(lines.back() == "Next: morvu products submit pro.monthly", c.ready) << c.state.value_or("none");
        if (!c.ready) {
            EXPECT_EQ(lines.back(), "  en-US  Pro  shown with Koala Notes");
        }
    }
}

TEST(ProductsTextPage, AGroupWithoutNameOrLanguagesShowsItsIdAndNoneYet) {
    auto d = subscription();
    d.group = StoreGroup{"g1", std::nullopt};
    d.groupLocalizations.reset();
    // An empty description is treated like a missing one, so the row stops after the name, as the
    // de-DE row does on the full page.
    d.localizations = {language("en-US", "Pro", "")};
    auto lines = Format::productDetails(d, plain);
    EXPECT_EQ(lines[4], "Group              g1");
    // An empty description and no app name leave the row at the locale and the name.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.begin() + 14),
              (Lines{"Languages", "  en-US  Pro", "", "The group's languages", "  none yet"}));
}

// Each missing word maps to a phrase and a command. "localization" becomes "a language", with a
// localize command wrapped onto a second line indented by eight spaces, and "price" becomes "a
// price". "somethingnew" produces nothing.
TEST(ProductsTextPage, ListsWhatAppReviewStillNeedsWithWrappedCommands) {
    auto d = subscription();
    d.product.state = "missingmetadata";
    d.missing = {"localization", "somethingnew", "price"};
    auto lines = Format::productDetails(d, plain);
    // The widest line is the first command line, 80 characters with its indent and " \".
    const std::string command = "    morvu products localize pro.monthly --language en-US --display-name <name> \\";
    ASSERT_EQ(command.size(), 80u);
    // The widest line is now 80 columns, so the title pads to it: 11 + 58 + 11 = 80.
    EXPECT_EQ(lines[0], "Pro Monthly" + std::string(58, ' ') + "pro.monthly");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()), (Lines{
                                                                          "App Review still needs",
                                                                          "  a language",
                                                                          command,
                                                                          "        --description <text>",
                                                                          "  a price",
                                                                          "    morvu prices set --product pro.monthly <price>",
                                                                      }));

    auto on = terminal(Format::productDetails(d, styled));
    EXPECT_EQ(on[on.size() - 6], bold("App Review still needs"));
    // The four-space indent stays outside the dim span; only the command text itself is dimmed.
    EXPECT_EQ(on[on.size() - 4], "    " + dim(command.substr(4)));
    EXPECT_EQ(on[on.size() - 3], "        " + dim("--description <text>"));
}

// A missing list with only unknown words still prints the blank line and the heading, with nothing
// under the heading.
TEST(ProductsTextPage, MissingWordsThatNeedNothingKnownLeaveTheTitleAlone) {
    auto d = subscription();
    d.missing = {"somethingnew"};
    auto lines = Format::productDetails(d, plain);
    EXPECT_EQ(lines.back(), "App Review still needs");
    EXPECT_EQ(lines[lines.size() - 2], "");
}


// --- the products list ---

TEST(StoreTextProducts, PutsSubscriptionsFirstInOneSharedTable) {
    // Both sections share one column layout. The name column is 11 wide ("Pro Monthly") and the
    // period or kind column is 14 ("non-consumable"), so "1 month" gets 7 spaces of padding plus
    // the 2-space gap. An unnamed product shows an en dash, and a product with no state or with
    // missingmetadata gets the hollow dot.
    EXPECT_EQ(Format::products(sampleProducts(), plain),
              (Lines{
                  "Pro subscriptions",
                  "  \u25CF Pro Monthly  pro.monthly  1 month         waiting for review",
                  "  \u25CB \u2013            pro.yearly   1 year          missing metadata",
                  "",
                  "In-app purchases",
                  "  \u25CF 100 Coins    coins.100    consumable      approved",
                  "  \u25CB Remove Ads   noads        non-consumable",
              }));
}

TEST(StoreTextProducts, StylesDotsTitlesAndIdentifiers) {
    auto lines = terminal(Format::products(sampleProducts(), styled));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\x1b[1mPro subscriptions\x1b[22m");
    EXPECT_TRUE(lines[1].starts_with("  \x1b[33m\u25CF\x1b[39m ")) << lines[1];
    // The identifier is dimmed on its own, inside the row's other text.
    EXPECT_NE(lines[1].find("\x1b[2mpro.monthly\x1b[22m"), std::string::npos);
    EXPECT_NE(lines[2].find("\x1b[2m\u25CB\x1b[22m \x1b[2m\u2013\x1b[22m"), std::string::npos);
    EXPECT_NE(lines[5].find("\x1b[32m\u25CF\x1b[39m 100 Coins"), std::string::npos);
    // Columns line up by visible width, whatever the escape sequences add.
    EXPECT_EQ(TextStyle::plain(lines[1]), "  \u25CF Pro Monthly  pro.monthly  1 month         waiting for review");
    EXPECT_EQ(TextStyle::plain(lines[6]), "  \u25CB Remove Ads   noads        non-consumable");
}

// Subscriptions without a groupId go under a plain "Subscriptions" heading, and a group id that
// matches no group is used as the heading as it is. An unknown period passes through unchanged.
// Trailing empty cells are dropped, so row A ends after its id. B's empty period still takes its
// column, which is 5 wide ("weird"), so "b" is followed by 2 + 5 + 2 = 9 spaces.
TEST(StoreTextProducts, NamesSectionsAndDropsTrailingEmptyCells) {
    auto list = read<morvu::ProductList>(R"({
        "products": [
            {"productId": "a", "kind": "autorenewable", "name": "A"},
            {"productId": "b", "kind": "autorenewable", "name": "B", "state": "approved"},
            {"productId": "c", "kind": "autorenewable", "name": "C", "groupId": "g9", "period": "weird"}
        ],
        "groups": [{"groupId": "g1", "name": "Pro"}]
    })");
    EXPECT_EQ(Format::products(list, plain),
              (Lines{
                  "Subscriptions",
                  "  \u25CB A  a",
                  "  \u25CF B  b         approved",
                  "",
                  "g9 subscriptions",
                  "  \u25CB C  c  weird",
              }));
    // With no products at all, the page is a single sentence instead of empty sections.
    list.products = {};
    EXPECT_EQ(Format::products(list, plain), (Lines{"No in-app purchases or subscriptions yet."}));
}

TEST(StoreTextProducts, DotsByState) {
    struct Case {
        std::optional<std::string> state;
        std::string dot;
    };
    // The dot colours are SGR 32 (green) for approved; SGR 33 (yellow) for waiting for review, in
    // review and pending a version; and SGR 31 (red) for rejected and developer action needed. Any
    // other state, including "Approved" with a capital letter because matching is exact, gets a
    // dim hollow dot.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, "\x1b[2m\u25CB\x1b[22m"},
             {"approved", "\x1b[32m\u25CF\x1b[39m"},
             {"waitingforreview", "\x1b[33m\u25CF\x1b[39m"},
             {"inreview", "\x1b[33m\u25CF\x1b[39m"},
             {"pendingbinaryapproval", "\x1b[33m\u25CF\x1b[39m"},
             {"rejected", "\x1b[31m\u25CF\x1b[39m"},
             {"developeractionneeded", "\x1b[31m\u25CF\x1b[39m"},
             {"Approved", "\x1b[2m\u25CB\x1b[22m"},
             {"readytosubmit", "\x1b[2m\u25CB\x1b[22m"},
         })
        EXPECT_EQ(TextStyle::forTerminal(Format::productDot(c.state, styled)), c.dot) << c.state.value_or("(none)");
    // Without styling, the dot is the bare character with no marks.
    EXPECT_EQ(Format::productDot(std::string("approved"), plain), "\u25CF");
}

} // namespace ProductsTextTests
