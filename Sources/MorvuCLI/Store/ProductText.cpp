/*
 * Turns the service's lower-case words for product kinds, states, upload states and period lengths
 * into readable phrases, and builds the product detail page. The fixed tables are searched in
 * order, and a word not found in them is shown as it stands. The length table feeds period,
 * offerLength and perPeriod. productDetails gathers the labelled facts, one or two language
 * sections and the review section, and hands them to TextLayout::page under the product's name or
 * id.
 */
#include "MorvuCLI/Store/ProductText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Store/ProductNext.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;

// One lookup-table entry: the service word and the phrase shown for it.
struct Phrase {
    std::string_view word;
    std::string_view text;
};

// Takes any range of entries with word and text members. The first match wins, and an unknown word
// is returned unchanged.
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

// Both removal states read the same, so users see one phrase whichever side removed the product.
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

struct LengthWord {
    std::string_view word;
    Length length;
};

// Each service length word with its count and singular unit; units adds the plural "s".
constexpr std::array<LengthWord, 8> lengths{{
    {"threedays", {3, "day"}},
    {"oneweek", {1, "week"}},
    {"twoweeks", {2, "week"}},
    {"onemonth", {1, "month"}},
    {"twomonths", {2, "month"}},
    {"threemonths", {3, "month"}},
    {"sixmonths", {6, "month"}},
    {"oneyear", {1, "year"}},
}};

// Any unit other than day, week or month reads "yearly"; only units from the lengths table reach
// it.
std::string adverbOf(std::string_view unit) {
    if (unit == "day") return "daily";
    if (unit == "week") return "weekly";
    if (unit == "month") return "monthly";
    return "yearly";
}

// A count of the unit with the plural "s" unless it is one: "1 month", "6 months".
std::string units(std::int64_t count, std::string_view unit) {
    std::string out = number(count) + " " + std::string(unit);
    if (count != 1) out += "s";
    return out;
}

// App Review takes no new submission while one is under way, and none for a product that is
// approved or off sale.
bool settled(std::string_view state) {
    // Includes "approved", which has no entry in states and so is shown as the word itself.
    for (std::string_view word : {"approved", "waitingforreview", "inreview", "pendingbinaryapproval",
                                  "removedfromsale", "developerremovedfromsale"})
        if (state == word) return true;
    return false;
}

// A command line dimmed after its indentation, so that continuation lines keep plain leading
// spaces and only the command itself is dimmed.
std::string dimmedAfterIndent(const std::string& line, TextStyle style) {
    std::size_t start = line.find_first_not_of(' ');
    // A line of only spaces has nothing to dim and is returned as is.
    if (start == std::string::npos) return line;
    return line.substr(0, start) + style.dim(std::string_view(line).substr(start));
}

Lines languages(std::string_view title, std::vector<ProductLanguage> list, TextStyle style) {
    if (list.empty()) return TextLayout::section(title, {"none yet"}, style);
    // Sorting works on the by-value copy, so the caller's list is untouched; stable_sort keeps the
    // service order among equal locales.
    std::stable_sort(list.begin(), list.end(),
                     [](const ProductLanguage& a, const ProductLanguage& b) { return a.locale < b.locale; });
    std::vector<Columns::Row> rows;
    for (const auto& language : list) {
        std::string shown;
        // A description wins over the app name; with neither, the third cell is empty.
        if (language.description)
            shown = *language.description;
        else if (language.appName)
            shown = "shown with " + *language.appName;
        Columns::Row row{language.locale, language.name.value_or(""), std::move(shown)};
        while (!row.empty() && row.back().empty()) row.pop_back();
        rows.push_back(std::move(row));
    }
    return TextLayout::section(title, nonEmptyLines(Columns::table(rows)), style);
}

Lines review(const ProductDetails& details, TextStyle style) {
    // Missing items come first. Each need gives its label, then its command wrapped by
    // StoreText::runnable and dimmed after the indentation.
    if (!details.missing.empty()) {
        Lines lines;
        for (const auto& need : NextFor::needs(details)) {
            lines.push_back(need.label);
            for (const auto& line : StoreText::runnable("morvu " + need.words, "  ", "      ", 78))
                lines.push_back(dimmedAfterIndent(line, style));
        }
        return TextLayout::section("App Review still needs", lines, style);
    }
    // With nothing missing, a product in a settled state gets no section. An absent state is not
    // settled, so it shows as ready.
    if (settled(details.product.state.value_or(""))) return {};
    return {style.line("✓ Ready for App Review."),
            style.line("Next: morvu products submit " + shellWord(details.product.productId))};
}

} // namespace

// Splits on '\n' and keeps only non-empty pieces: "a\n\nb\n" gives "a" and "b", and "" gives no
// lines. The loop runs while start equals the size, so a last piece without a newline is still
// read.
std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string productKind(std::string_view kind) { return phraseOf(kind, kinds); }

std::string productState(std::string_view state) { return phraseOf(state, states); }

// Joins the file name and the upload phrase with ", ". Either one alone is shown alone, and
// neither gives the empty text.
std::string fileText(const ProductFile& file) {
    std::string state = file.state ? phraseOf(*file.state, uploadStates) : std::string();
    std::string name = file.fileName.value_or("");
    if (name.empty()) return state;
    if (state.empty()) return name;
    return name + ", " + state;
}

// An unknown word gives nothing, and each caller then shows the word itself.
std::optional<Length> length(std::string_view word) {
    for (const auto& entry : lengths)
        if (entry.word == word) return entry.length;
    return std::nullopt;
}

std::string period(std::string_view word) {
    auto known = length(word);
    if (!known) return std::string(word);
    return units(known->count, known->unit);
}

// The total length is the unit count times the periods, with zero or negative periods counted as
// one. Example: "threemonths" with 2 periods, billed, gives "6 months, billed every 3 months";
// "onemonth" with 3 gives "3 months, billed monthly".
std::string offerLength(std::string_view word, std::int64_t periods, bool billed) {
    auto known = length(word);
    if (!known) return std::string(word);
    std::int64_t total = 0;
    // A period count from the service can be anything; an overflowing product is held at the
    // largest count rather than wrapping round.
    if (__builtin_mul_overflow(known->count, std::max<std::int64_t>(periods, 1), &total))
        total = std::numeric_limits<std::int64_t>::max();
    std::string out = units(total, known->unit);
    if (billed) {
        out += ", billed ";
        if (known->count == 1)
            out += adverbOf(known->unit);
        else
            out += "every " + std::to_string(known->count) + " " + std::string(known->unit) + "s";
    }
    return out;
}

// "4.99" with "onemonth" gives "4.99 a month", and with "twoweeks" it gives "4.99 every 2 weeks".
// An unknown word gives "per <word>", and no word gives "a period".
std::string perPeriod(std::string_view price, std::optional<std::string_view> word) {
    std::string out(price);
    if (!word) return out + " a period";
    auto known = length(*word);
    if (!known) return out + " per " + std::string(*word);
    if (known->count == 1) return out + " a " + std::string(known->unit);
    return out + " every " + std::to_string(known->count) + " " + std::string(known->unit) + "s";
}

std::vector<std::string> productDetails(const ProductDetails& details, TextStyle style) {
    const StoreProduct& product = details.product;
    std::vector<std::pair<std::string, std::string>> facts;
    facts.emplace_back("Kind", productKind(product.kind));
    if (product.period) facts.emplace_back("Period", period(*product.period));
    // A group with no name is shown by its id.
    if (details.group) facts.emplace_back("Group", details.group->name.value_or(details.group->groupId));
    if (product.state) facts.emplace_back("State", productState(*product.state));
    facts.emplace_back("Review screenshot",
                       details.reviewScreenshot ? fileText(*details.reviewScreenshot) : std::string("none yet"));
    // Only the first image is described.
    facts.emplace_back("Promotional image",
                       details.images.empty() ? std::string("none") : fileText(details.images.front()));

    std::vector<Lines> sections;
    sections.push_back(TextLayout::labelled(facts, style));
    sections.push_back(languages("Languages", details.localizations, style));
    if (details.group)
        sections.push_back(languages("The group's languages",
                                     details.groupLocalizations.value_or(std::vector<ProductLanguage>{}), style));
    sections.push_back(review(details, style));

    // The id appears under the title only when a name took its place as the title, so it is never
    // shown twice.
    const std::string& title = product.name ? *product.name : product.productId;
    std::string ids = product.name ? product.productId : std::string();
    return TextLayout::page(title, ids, sections, style);
}

} // namespace morvu::Format
