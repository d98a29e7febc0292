/*
 * Puts prices into the words and tables that the store commands print. Short sentence builders
 * such as priceFrom, derived, pricesIn and existingSubscribers combine small helpers for country,
 * amount and store-price parsing. Throughout, a missing country counts as the United States.
 * Per-storefront rows go through Columns::table and nonEmptyLines. tiers lays out a price-tier
 * list in up to three side-by-side columns sized to the terminal width, then adds footnotes and
 * the commission note.
 */
#include "MorvuCLI/Store/PriceText.h"

#include <algorithm>
#include <cmath>

#include <unicode/locid.h>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"
#include "MorvuCLI/Store/ProductText.h"
#include "MorvuCLI/Store/StoreText.h"

namespace morvu::Format {

namespace {

// Upper-cases ASCII only: bytes outside 'a'–'z', including every byte of a multi-byte UTF-8
// character, pass through unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length check comes first, so std::equal never reads past the end of b; "Us" and "uS" both
// match "us".
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// Only a positive amount gets an added "+". Zero and negative amounts keep Decimal::text as it is,
// so a sign is never doubled.
std::string signedText(const Decimal& amount) {
    if (amount > Decimal()) return "+" + amount.text();
    return amount.text();
}

} // namespace

// The shape is checked before Decimal::parse: a run of digits, then either nothing or a point with
// one or two digits. "4.99" and "0" pass; "4.", "4.999", ".5", "-1" and " 4" give nothing.
std::optional<Decimal> storePrice(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    if (digits < text.size()) {
        std::string_view fraction = text.substr(digits);
        // fraction includes the point, so sizes 2 and 3 mean one or two digits after it.
        if (fraction.size() < 2 || fraction.size() > 3 || fraction[0] != '.') return std::nullopt;
        for (char c : fraction.substr(1))
            if (c < '0' || c > '9') return std::nullopt;
    }
    return Decimal::parse(text);
}

bool isUS(std::optional<std::string_view> country) {
    // An absent country counts as US. This lets place and amountIn dereference country once isUS
    // has returned false.
    return !country || equalsIgnoringCase(*country, "us") || equalsIgnoringCase(*country, "usa");
}

std::string place(std::optional<std::string_view> country) {
    if (isUS(country)) return "the US";
    // Reached only with a country present, since isUS is true when there is none.
    return storefrontCode(*country);
}

std::string storefrontCode(std::string_view code) {
    std::string out(code);
    for (char& c : out) c = upper(c);
    return out;
}

std::string amountIn(const Decimal& price, std::optional<std::string_view> currency,
                     std::optional<std::string_view> country) {
    // Currency wins over country: with a currency, "DE" still gets money in it. Without one, only
    // the US gets USD formatting and everywhere else gets the bare decimal text.
    if (currency) return money(price, *currency, false);
    if (isUS(country)) return money(price, "USD", false);
    return price.text();
}

std::string priceFrom(std::string_view name, const Decimal& price, std::optional<std::string_view> currency,
                      std::optional<std::string_view> country, std::string_view day, Clock::Moment now) {
    std::string out(name);
    // A zero price reads "is free" and shows no amount, so the currency is unused in that case.
    out += price.isZero() ? " is free" : " costs " + amountIn(price, currency, country);
    return out + " in " + place(country) + " from " + Format::day(day, now);
}

std::string derived(std::string_view name, std::string_view from, const Decimal& times, std::string_view day,
                    Clock::Moment now) {
    return std::string(name) + " costs " + times.text() + " times " + std::string(from) +
           "'s price in each country from " + Format::day(day, now);
}

std::string matchedFrom(std::optional<std::string_view> country, bool subscription) {
    // Only a subscription names its country, through place, so an absent country reads "the US".
    // Other products say "its base country".
    return "No price given, so steps and percentages start from Apple's match of the price in " +
           (subscription ? place(country) : std::string("its base country")) + " now.";
}

// Entries whose how is "kept" are skipped, and a second non-kept entry ends the search with
// nullptr. Example: [kept, exact] gives the exact one; [exact, exact], [kept] and no list all give
// nullptr.
const OwnPrice* onlyOwnPrice(const std::optional<std::vector<OwnPrice>>& own) {
    const OwnPrice* found = nullptr;
    if (!own) return nullptr;
    for (const auto& one : *own) {
        if (one.how == "kept") continue;
        if (found) return nullptr;
        found = &one;
    }
    return found;
}

std::string pricesIn(std::string_view name, std::string_view placePhrase,
                     const std::optional<std::vector<OwnPrice>>& own, std::string_view day, Clock::Moment now) {
    const OwnPrice* one = onlyOwnPrice(own);
    // The single own price becomes a priceFrom sentence only when its price text passes
    // storePrice. Its storefront then serves as the country and its currency as the currency.
    // Otherwise the generic "<name>'s price in <placePhrase>" sentence is used.
    if (auto amount = one && one->price ? storePrice(*one->price) : std::nullopt)
        return priceFrom(name, *amount, viewOf(one->currency), std::string_view(one->storefront), day, now);
    return std::string(name) + "'s price in " + std::string(placePhrase) + " from " + Format::day(day, now);
}

std::string existingSubscribers(bool pay, const std::optional<std::vector<PriceChangeLine>>& changes) {
    // Starts true only for a non-empty list, so having no changes never claims a decrease.
    bool allDown = changes && !changes->empty();
    if (allDown) {
        for (const auto& line : *changes) {
            auto from = line.from ? Decimal::parse(*line.from) : std::nullopt;
            auto to = Decimal::parse(line.to);
            // The check ends on any line that lacks its old price, has an unparsable amount, or
            // has an equal or higher new price. Example: from "4.99" to "3.99" keeps allDown;
            // "4.99" to "4.99" clears it.
            if (!from || !to || !(*to < *from)) {
                allDown = false;
                break;
            }
        }
    }
    // A decrease on every line overrides pay.
    if (allDown) return "get the lower price too, as Apple gives everyone a decrease";
    return pay ? "pay the new price too" : "keep their current price";
}

std::optional<std::string> price(std::optional<std::string_view> text, std::optional<std::string_view> currency) {
    if (!text) return std::nullopt;
    // Unlike storePrice, this goes straight to Decimal::parse, so it shows whatever that parser
    // accepts.
    auto amount = Decimal::parse(*text);
    if (!amount) return std::nullopt;
    if (currency) return money(*amount, *currency, false);
    return amount->text();
}

std::string why(std::string_view how, const std::optional<Decimal>& by) {
    // Known how words map to fixed labels, and "derived" shows its multiplier (by 1.5 gives
    // "×1.5"). Any other how without a by shows itself. With a by it shows the signed amount, and
    // "percent" and "discount" add "%": by 10 gives "+10%", by -5 gives "-5%".
    if (how == "given") return "base";
    if (how == "match") return "auto";
    if (how == "price") return "exact";
    if (how == "kept") return "kept";
    if (how == "derived") return by ? "\u00D7" + by->text() : "derived";
    if (!by) return std::string(how);
    std::string out = signedText(*by);
    if (how == "percent" || how == "discount") out += "%";
    return out;
}

std::string discount(std::optional<std::int64_t> percent) {
    if (!percent) return "";
    std::string out = std::to_string(*percent) + "%";
    // std::to_string already writes the minus, so only positive values get a "+"; 0 gives "0%".
    return *percent > 0 ? "+" + out : out;
}

std::string andMatch(std::int64_t others) {
    // Zero or a negative count gives the empty text, so callers can append the result
    // unconditionally.
    if (others <= 0) return "";
    return ", Apple's match in " + count(others, "other country", "other countries");
}

std::vector<std::string> ownRows(const std::vector<OwnPrice>& own, TextStyle style) {
    std::vector<Columns::Row> rows;
    // Each entry gives three cells: the indented, dimmed code; the formatted price, or an empty
    // cell when there is no price or it is unparsable; and the dimmed why label. nonEmptyLines
    // then drops blank lines from the joined table text.
    for (const auto& one : own)
        rows.push_back({"  " + style.dim(storefrontCode(one.storefront)),
                        price(viewOf(one.price), viewOf(one.currency)).value_or(""), style.dim(why(one.how, one.by))});
    return nonEmptyLines(Columns::table(rows));
}

std::vector<std::string> ownPrices(const std::vector<OwnPrice>& own, TextStyle style) {
    // An empty list gives no heading at all.
    if (own.empty()) return {};
    std::vector<std::string> lines{style.bold("Overridden")};
    for (auto& line : ownRows(own, style)) lines.push_back(std::move(line));
    return lines;
}

} // namespace morvu::Format

namespace morvu::StoreText {

namespace tiertext_detail {

constexpr std::string_view smallBusinessPage = "https://developer.apple.com/app-store/small-business-program/";

std::size_t chars(std::string_view text) { return Unicode::graphemeCount(text); }

std::string padded(std::string text, std::size_t width) {
    const std::size_t have = chars(text);
    if (have < width) text.append(width - have, ' ');
    return text;
}

std::string regionName(const std::string& code) {
    std::string upper = Format::storefrontCode(code);
    icu::UnicodeString name;
    // ICU names the region in the display locale from Icu::locale(). The language part is left
    // empty so that only the region is looked up, and an empty name falls back to the upper-cased
    // code.
    icu::Locale("", upper.c_str()).getDisplayCountry(Icu::locale(), name);
    std::string text = Icu::utf8(name);
    return text.empty() ? upper : text;
}

std::string title(const PriceTiers& tiers) {
    // Without a product name the title starts "The app". When the currency is known, it goes in
    // brackets after the region.
    std::string text = tiers.product.value_or("The app") + " in " + regionName(tiers.country);
    if (tiers.currency) text += " (" + *tiers.currency + ")";
    return text;
}

} // namespace tiertext_detail

Lines commission(std::optional<std::int64_t> percent, TextStyle style) {
    // Only 30 and 15 produce lines; any other value, or none, gives an empty list.
    if (percent == 30)
        return {style.amber("Not in the Small Business Program: Apple takes 30%."),
                style.dim("Under $1M a year, apply to pay 15%: " + std::string(tiertext_detail::smallBusinessPage))};
    if (percent == 15) return {style.green("Small Business Program active: Apple takes 15%.")};
    return {};
}

Lines tiers(const PriceTiers& tiers, const std::optional<Decimal>& from, const std::optional<Decimal>& to, bool all,
            std::int64_t width, TextStyle style) {
    using namespace tiertext_detail;
    // The title line always comes first, even when there are no tiers.
    Lines lines{style.bold(title(tiers))};
    if (tiers.tiers.empty()) {
        lines.push_back("  Apple has no prices for it there.");
        return lines;
    }

    // A single tier with cents makes every amount show cents, so the columns read the same
    // throughout; the flag is passed to Format::money.
    bool cents = false;
    for (const auto& tier : tiers.tiers)
        if (!tier.price.isWhole() || (tier.proceeds && !tier.proceeds->isWhole())) cents = true;
    auto moneyText = [&](const Decimal& amount) {
        return tiers.currency ? Format::money(amount, *tiers.currency, cents) : amount.text();
    };

    PriceTiers::Window window;
    // With all set, window stays default and no window check is made.
    if (!all) {
        window = tiers.range(from, to);
        // No bound at all means there was nothing to list around, so the function stops before
        // building a table.
        if (!window.low && !window.high) {
            lines.push_back("  It has no price there today to list around: --from and --to pick a range, --all lists "
                            "every one.");
            return lines;
        }
    }
    const std::vector<PriceTier> listed = tiers.shown(from, to, all);

    if (listed.empty()) {
        lines.push_back("  No prices in that range.");
    } else {
        struct Cells {
            std::string price, proceeds, taken;
        };
        std::vector<Cells> cells;
        // pw starts at 0. rw and tw start at the widths of the "proceeds" and "taken" headers so
        // that those headers always fit.
        std::size_t pw = 0, rw = 8, tw = 5;
        for (const auto& tier : listed) {
            Cells c;
            c.price = tier.price.isZero() ? "Free" : moneyText(tier.price);
            c.proceeds = tier.proceeds ? moneyText(*tier.proceeds) : "\u2013";
            // A missing proceeds value, or a zero price that would divide by zero, shows a dash
            // instead of a share.
            if (!tier.proceeds || !(tier.price > Decimal())) {
                c.taken = "\u2013";
            } else {
                // Share taken = round((1 − proceeds/price) × 100). Example: price 0.99 and
                // proceeds 0.84 give a ratio of 0.8485, and 15.15 rounds to "15%".
                const double ratio = tier.proceeds->toDouble() / tier.price.toDouble();
                c.taken = std::to_string(static_cast<std::int64_t>(std::round((1.0 - ratio) * 100.0))) + "%";
            }
            // Widths are counted in graphemes, so a symbol such as "€" counts as one.
            pw = std::max(pw, chars(c.price));
            rw = std::max(rw, chars(c.proceeds));
            tw = std::max(tw, chars(c.taken));
            cells.push_back(std::move(c));
        }

        std::vector<std::string> tierLines;
        std::size_t rowWidth = 0;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const PriceTier& tier = listed[i];
            const std::string price = padded(cells[i].price, pw);
            const std::string rest = padded(cells[i].proceeds, rw) + "  " + padded(cells[i].taken, tw);
            std::string line;
            // With styles on, the current tier's whole row is highlighted. Without them, the row
            // gets a trailing " now" instead, matching the footnote chosen later.
            if (tier.current && style.on) {
                line = style.highlight(" " + std::string(tier.nice ? "\u25CF " : "\u00B7 ") + price + "  " + rest + " ");
            } else {
                line = " " + (tier.nice ? style.green("\u25CF " + price) : style.dim("\u00B7") + " " + price) + "  " +
                       style.dim(rest);
                if (tier.current) line += " now";
            }
            // rowWidth is the widest row as measured by TextStyle::width, not its byte size.
            rowWidth = std::max(rowWidth, TextStyle::width(line));
            tierLines.push_back(std::move(line));
        }

        const auto count = static_cast<std::int64_t>(listed.size());
        // n columns of rowWidth with 6-space gaps fit when n·rowWidth + (n−1)·6 ≤ width − 2, that
        // is when n ≤ (width − 2 + 6)/(rowWidth + 6). Example: width 80 and rowWidth 30 give 84/36
        // = 2.
        std::int64_t across = (width - 2 + 6) / (static_cast<std::int64_t>(rowWidth) + 6);
        // Clamped to at most 3 and to the tier count, and to at least 1, so a narrow or negative
        // width still gives one column.
        across = std::max<std::int64_t>(1, std::min({across, std::int64_t{3}, count}));
        // Ceiling division: 7 tiers across 3 columns give 3 rows.
        const std::int64_t rows = (count + across - 1) / across;

        // "   price" is padded to pw + 3 because each row puts three characters (a space, the
        // marker and a space) before the price.
        const std::string header = style.dim(padded("   price", pw + 3) + "  " + padded("proceeds", rw) + "  taken");
        std::vector<Columns::Row> grid;
        // The first across cells are the headers, one over each column.
        for (std::int64_t k = 0; k < across; ++k) grid.push_back({header});
        for (std::int64_t r = 0; r < rows; ++r)
            for (std::int64_t k = 0; k < across; ++k) {
                // Tiers fill each column top to bottom. With 7 tiers, 3 across and 3 rows, row 0
                // shows tiers 0, 3 and 6, and row 2 shows 2, 5 and an empty cell.
                const std::int64_t i = k * rows + r;
                grid.push_back({i < count ? tierLines[static_cast<std::size_t>(i)] : std::string()});
            }
        // The 6 here is the same gap that was counted when working out across.
        for (auto& line : Format::nonEmptyLines(Columns::sideBySide(grid, static_cast<int>(across), 6)))
            lines.push_back(std::move(line));
    }

    // Counts the tiers left out by the window, whether or not any were listed.
    const auto left = static_cast<std::int64_t>(tiers.tiers.size() - listed.size());
    if (left > 0) {
        std::string where;
        // The note names the window bounds that were used: both, or only the low or the high one.
        if (window.low && window.high)
            where = "outside " + moneyText(*window.low) + " to " + moneyText(*window.high);
        else if (window.low)
            where = "under " + moneyText(*window.low);
        else if (window.high)
            where = "over " + moneyText(*window.high);
        lines.push_back(style.dim(std::to_string(left) + " more " + where +
                                  ": --all lists every one, --from and --to a range."));
    }
    // The footnote follows style.on, just as the current row does.
    lines.push_back(style.dim(std::string("\u25CF Nice price tier. Today's price ") +
                              (style.on ? "highlighted." : "says now.")));
    lines.push_back(style.dim("Proceeds as reported by Apple, after its commission and, in some regions, taxes;"));
    lines.push_back(style.dim("taken, both as a share of the price."));
    for (auto& line : commission(tiers.commission, style)) lines.push_back(std::move(line));
    return lines;
}

} // namespace morvu::StoreText
