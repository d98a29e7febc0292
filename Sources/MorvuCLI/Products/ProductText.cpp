/*
 * Puts products into terminal text. Word tables translate the service's kind, state and
 * upload-state words and pass unknown words through. products splits the list into one section per
 * subscription group, in order of first appearance, followed by one section of in-app purchases.
 * productDetails builds a page of labelled facts, the product's and the group's languages, and an
 * App Review part that uses NextFor::needs, so its commands match the follow-up commands offered
 * with the answer.
 */
#include "MorvuCLI/Products/ProductText.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/ProductNext.h"
#include "MorvuCLI/Store/PeriodText.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;

// One table entry: the service's word and the text shown for it.
struct Phrase {
    std::string_view word;
    std::string_view text;
};

// A linear search by word; a word not in the table comes back as given, so words the tables don't
// know still show.
std::string phraseOf(std::string_view word, const auto& table) {
    for (const auto& entry : table)
        if (entry.word == word) return std::string(entry.text);
    return std::string(word);
}

constexpr std::array<Phrase, 3> kinds{{
    {"nonconsumable", "non-consumable"},
    {"nonrenewingsubscription", "non-renewing subscription"},
    {"autorenewable", "auto-renewable subscription"},
}};

// Both removal words share one text, so the shown state doesn't tell them apart.
constexpr std::array<Phrase, 8> states{{
    {"missingmetadata", "missing metadata"},
    {"readytosubmit", "ready to submit"},
    {"waitingforreview", "waiting for review"},
    {"inreview", "in review"},
    {"developeractionneeded", "needs your action"},
    {"pendingbinaryapproval", "waiting for a version's review"},
    {"removedfromsale", "removed from sale"},
    {"developerremovedfromsale", "removed from sale"},
}};

constexpr std::array<Phrase, 4> uploadStates{{
    {"complete", "ready"},
    {"uploadcomplete", "uploaded, Apple's checking it"},
    {"awaitingupload", "waiting for its upload"},
    {"failed", "Apple couldn't use it: upload it again"},
}};

// App Review takes no new submission while one is under way, and none for a product that is
// approved or off sale.
bool settled(std::string_view state) {
    for (std::string_view word : {"approved", "waitingforreview", "inreview", "pendingbinaryapproval",
                                  "removedfromsale", "developerremovedfromsale"})
        if (state == word) return true;
    return false;
}

// list is taken by value so it can be sorted without touching the caller's data.
Lines languages(std::string_view title, std::vector<ProductLanguage> list, TextStyle style) {
    if (list.empty()) return TextLayout::section(title, {"none yet"}, style);
    // Sorted by locale; the sort is stable, so entries with the same locale keep their given
    // order.
    std::stable_sort(list.begin(), list.end(),
                     [](const ProductLanguage& a, const ProductLanguage& b) { return a.locale < b.locale; });
    std::vector<Columns::Row> rows;
    for (const auto& language : list) {
        std::string shown;
        // A language with a description shows it; one without a description but with an app name
        // shows "shown with" that name; with neither, the cell is empty.
        if (language.description)
            shown = *language.description;
        else if (language.appName)
            shown = "shown with " + *language.appName;
        // Trailing empty cells are dropped, so a row with no description reaches Columns shorter.
        Columns::Row row{language.locale, language.name.value_or(""), std::move(shown)};
        while (!row.empty() && row.back().empty()) row.pop_back();
        rows.push_back(std::move(row));
    }
    return TextLayout::section(title, Columns::nonEmpty(rows), style);
}

// The App Review part: the missing items with their commands, nothing for a product in a settled
// state, or otherwise a ready line.
Lines review(const ProductDetails& details, TextStyle style) {
    if (!details.missing.empty()) {
        Lines lines;
        for (const auto& need : NextFor::needs(details)) {
            lines.push_back(need.label);
            // Each command is wrapped at 78 columns, with two spaces before its first line and six
            // before continuations, then dimmed.
            for (const auto& line : StoreText::runnable("morvu " + need.words, "  ", "      ", 78))
                lines.push_back(StoreText::dim(line, style));
        }
        return TextLayout::section("App Review still needs", lines, style);
    }
    if (settled(details.product.state.value_or(""))) return {};
    const std::string submit = Next::words("products submit", {details.product.productId});
    // When Next::canName rejects the submit command, only the ready line is shown, without a Next
    // line.
    if (!Next::canName(submit)) return {style.line("✓ Ready for App Review.")};
    return {style.line("✓ Ready for App Review."), style.line("Next: morvu " + submit)};
}

// The period of a subscription row: "1 month", "3 months"; a word not known comes back unchanged.
std::string periodCell(const std::optional<std::string>& period) {
    if (!period) return "";
    return Format::period(*period);
}

std::string kindCell(const StoreProduct& product) {
    // A subscription's kind cell shows its period instead, and is empty when there is no period.
    if (product.kind == "autorenewable") return periodCell(product.period);
    if (product.kind == "nonconsumable") return "non-consumable";
    if (product.kind == "nonrenewingsubscription") return "non-renewing subscription";
    return product.kind;
}

// The section a product belongs to: a subscription's group (empty without one); nothing for the
// in-app purchases.
std::optional<std::string> sectionKey(const StoreProduct& product) {
    // An empty key stands for subscriptions without a group and differs from nullopt, which marks
    // in-app purchases.
    if (product.kind != "autorenewable") return std::nullopt;
    return product.groupId.value_or("");
}

} // namespace

std::string productKind(std::string_view kind) { return phraseOf(kind, kinds); }

std::string productState(std::string_view state) { return phraseOf(state, states); }

// Joins the file name and the upload state with a comma, or shows whichever one exists; with both
// absent it gives "".
std::string fileText(const ProductFile& file) {
    std::string state = file.state ? phraseOf(*file.state, uploadStates) : std::string();
    std::string name = file.fileName.value_or("");
    if (name.empty()) return state;
    if (state.empty()) return name;
    return name + ", " + state;
}

// Green for approved, amber while waiting or in review, red when rejected or needing action, and a
// dim hollow circle for any other or absent state.
std::string productDot(const std::optional<std::string>& state, TextStyle style) {
    if (state) {
        if (*state == "approved") return style.green("\u25CF");
        if (*state == "waitingforreview" || *state == "inreview" || *state == "pendingbinaryapproval")
            return style.amber("\u25CF");
        if (*state == "rejected" || *state == "developeractionneeded") return style.red("\u25CF");
    }
    return style.dim("\u25CB");
}

std::vector<std::string> products(const ProductList& list, TextStyle style) {
    if (list.products.empty()) return {"No in-app purchases or subscriptions yet."};

    std::map<std::string, std::string> groupNames;
    // try_emplace keeps the first name of a duplicate group ID, and a group without a name is
    // titled by its ID.
    for (const auto& group : list.groups) groupNames.try_emplace(group.groupId, group.name.value_or(group.groupId));

    std::vector<std::string> subscriptionKeys;
    bool purchases = false;
    // Subscription keys are kept in the order first met, so sections follow the list's order; the
    // loop also notes whether any in-app purchase exists, so that its section can be added last.
    for (const auto& product : list.products) {
        auto key = sectionKey(product);
        if (!key)
            purchases = true;
        else if (std::find(subscriptionKeys.begin(), subscriptionKeys.end(), *key) == subscriptionKeys.end())
            subscriptionKeys.push_back(*key);
    }

    std::vector<Columns::Row> rows;
    for (const auto& product : list.products) {
        // An unnamed product shows a dim dash.
        std::string name = product.name ? *product.name : style.dim("\u2013");
        rows.push_back(StoreText::withoutEmptyEnd({productDot(product.state, style) + " " + name,
                                                   style.dim(product.productId), kindCell(product),
                                                   product.state ? Format::productState(*product.state) : ""}));
    }
    // All rows are laid out in one call, and each section then picks its own lines back by index;
    // this relies on laidOut returning one line per row, in order.
    const Lines lines = Columns::laidOut(rows); // one a product, in order

    auto sectionOf = [&](const std::optional<std::string>& key, std::string_view title) {
        Lines own;
        // Bounded by both sizes, so a shorter lines vector is never read past its end.
        for (std::size_t i = 0; i < list.products.size() && i < lines.size(); ++i)
            if (sectionKey(list.products[i]) == key) own.push_back(lines[i]);
        return TextLayout::section(title, own, style);
    };
    std::vector<Lines> sections;
    for (const auto& key : subscriptionKeys) {
        std::string title;
        // Subscriptions without a group get a plain "Subscriptions" section; a group ID missing
        // from groupNames is shown as the ID itself.
        if (key.empty()) {
            title = "Subscriptions";
        } else {
            auto named = groupNames.find(key);
            title = (named == groupNames.end() ? key : named->second) + " subscriptions";
        }
        sections.push_back(sectionOf(key, title));
    }
    // The in-app purchases section always comes after every subscription section.
    if (purchases) sections.push_back(sectionOf(std::nullopt, "In-app purchases"));
    return TextLayout::joined(sections);
}

std::vector<std::string> productDetails(const ProductDetails& details, TextStyle style) {
    const StoreProduct& product = details.product;
    std::vector<std::pair<std::string, std::string>> facts;
    // Kind, review screenshot and promotional image are always listed; period, group and state
    // appear only when known.
    facts.emplace_back("Kind", productKind(product.kind));
    if (product.period) facts.emplace_back("Period", period(*product.period));
    if (details.group) facts.emplace_back("Group", details.group->name.value_or(details.group->groupId));
    if (product.state) facts.emplace_back("State", productState(*product.state));
    facts.emplace_back("Review screenshot",
                       details.reviewScreenshot ? fileText(*details.reviewScreenshot) : std::string("none yet"));
    // Of several images, only the first is shown.
    facts.emplace_back("Promotional image",
                       details.images.empty() ? std::string("none") : fileText(details.images.front()));

    // Each fact is one line: a line break in the service's name, state or file name shows as a
    // space rather than continuing the fact on a line of its own.
    for (auto& fact : facts) fact.second = Unicode::onOneLine(fact.second);

    std::vector<Lines> sections;
    sections.push_back(TextLayout::labelled(facts, style));
    sections.push_back(languages("Languages", details.localizations, style));
    // The group's languages section appears only for a product in a group, and shows "none yet"
    // when the answer carried no group localizations.
    if (details.group)
        sections.push_back(languages("The group's languages",
                                     details.groupLocalizations.value_or(std::vector<ProductLanguage>{}), style));
    sections.push_back(review(details, style));

    // The same title rule as offer cards: the name with the ID beside it, or the ID alone.
    const std::string& title = product.name ? *product.name : product.productId;
    std::string ids = product.name ? product.productId : std::string();
    return TextLayout::page(title, ids, sections, style);
}

} // namespace morvu::Format
