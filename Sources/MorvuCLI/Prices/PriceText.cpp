/*
 * Writes the price sentences and the table of price tiers. priceFrom, derived, matchedFrom and
 * pricesIn build the sentences that PriceChangeText strings together, and discount and saving turn
 * percentages into text. tierLines builds the tier table around today's price, laid out up to
 * three across, then the footnotes and the commission lines. tiers passes those lines through
 * TextLayout::joined.
 */
#include "MorvuCLI/Prices/PriceText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/PriceChanges.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

std::string priceFrom(std::string_view name, const Decimal& price, std::optional<std::string_view> currency,
                      std::optional<std::string_view> country, std::string_view day, Clock::Moment now) {
    std::string out(name);
    // A zero price reads "is free"; any other price reads "costs" followed by the amount in the
    // currency or country.
    out += price.isZero() ? " is free" : " costs " + amountIn(price, currency, country);
    return out + " in " + place(country) + " from " + Format::day(day, now);
}

std::string derived(std::string_view name, std::string_view from, const Decimal& times, std::string_view day,
                    Clock::Moment now) {
    return std::string(name) + " costs " + times.text() + " times " + std::string(from) +
           "'s price in each country from " + Format::day(day, now);
}

// A subscription names the territory's place; the app or an in-app purchase says "its base
// country".
std::string matchedFrom(std::optional<std::string_view> country, bool subscription) {
    return "No price given, so steps and percentages start from Apple's match of the price in " +
           (subscription ? place(country) : std::string("its base country")) + " now.";
}

std::string pricesIn(std::string_view name, std::string_view placePhrase,
                     const std::optional<std::vector<OwnPrice>>& own, std::string_view day, Clock::Moment now) {
    const OwnPrice* one = onlyOwnPrice(own);
    // When onlyOwnPrice gives an entry whose price storePrice reads, the sentence names that
    // amount through priceFrom. Otherwise it falls back to "<name>'s price in <place> from <day>".
    if (auto amount = one && one->price ? storePrice(*one->price) : std::nullopt)
        return priceFrom(name, *amount, viewOf(one->currency), std::string_view(one->storefront), day, now);
    return std::string(name) + "'s price in " + std::string(placePhrase) + " from " + Format::day(day, now);
}

// Positive percentages get a plus sign: 20 gives "+20%", -15 gives "-15%" and 0 gives "0%".
std::string discount(std::optional<std::int64_t> percent) {
    if (!percent) return "";
    std::string out = std::to_string(*percent) + "%";
    return *percent > 0 ? "+" + out : out;
}

std::string saving(std::optional<std::int64_t> percent, TextStyle style) {
    if (!percent) return "";
    // Negated as an unsigned number: the most negative discount has no positive one in 64 bits.
    if (*percent <= 0) return style.green(std::to_string(0 - static_cast<std::uint64_t>(*percent)) + "% off");
    return style.amber(std::to_string(*percent) + "% more");
}

namespace tiertext_detail {

constexpr std::string_view smallBusinessPage = "https://developer.apple.com/app-store/small-business-program/";

// Widths are counted in graphemes, so a name with combining marks pads to the same column as plain
// text.
std::size_t chars(std::string_view text) { return Unicode::graphemeCount(text); }

// Pads to the width and never shortens text that is already as wide or wider.
std::string padded(std::string text, std::size_t width) {
    const std::size_t have = chars(text);
    if (have < width) text.append(width - have, ' ');
    return text;
}

std::string title(const PriceTiers& tiers) {
    std::string text = tiers.product.value_or("The app") + " in " + Format::regionName(tiers.country);
    if (tiers.currency) text += " (" + *tiers.currency + ")";
    return text;
}

} // namespace tiertext_detail

// Only 30 and 15 produce lines; any other percentage, or none, gives nothing.
std::vector<std::string> commission(std::optional<std::int64_t> percent, TextStyle style) {
    if (percent == 30)
        return {style.amber("Not in the Small Business Program: Apple takes 30%."),
                style.dim("Under $1M a year, apply to pay 15%: " + std::string(tiertext_detail::smallBusinessPage))};
    if (percent == 15) return {style.green("Small Business Program active: Apple takes 15%.")};
    return {};
}

namespace tiertext_detail {

std::vector<std::string> tierLines(const PriceTiers& tiers, const std::optional<Decimal>& from,
                                   const std::optional<Decimal>& to, bool all, std::int64_t width, TextStyle style) {
    std::vector<std::string> lines{style.bold(title(tiers))};
    if (tiers.tiers.empty()) {
        lines.push_back("  Apple has no prices for it there.");
        return lines;
    }

    // If any price or proceeds has cents, every amount is shown with cents, so the column keeps
    // one format.
    bool cents = false;
    for (const auto& tier : tiers.tiers)
        if (!tier.price.isWhole() || (tier.proceeds && !tier.proceeds->isWhole())) cents = true;
    auto moneyText = [&](const Decimal& amount) {
        return tiers.currency ? Format::money(amount, *tiers.currency, cents) : amount.text();
    };

    // With `all`, the window stays empty, and the footer's range phrase has no bound to name.
    PriceTiers::Window window;
    if (!all) {
        window = tiers.range(from, to);
        // A window with neither bound means there is no price today to centre the list on.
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
        // The proceeds and taken columns start at 8 and 5, the widths of their header words
        // "proceeds" and "taken".
        std::size_t pw = 0, rw = 8, tw = 5;
        for (const auto& tier : listed) {
            Cells c;
            c.price = tier.price.isZero() ? "Free" : moneyText(tier.price);
            c.proceeds = tier.proceeds ? moneyText(*tier.proceeds) : "\u2013";
            // With no proceeds, or no price above zero, there is no share, and no division by
            // zero. A price of 9.99 with proceeds of 6.99 gives a ratio of about 0.6997, shown as
            // "30%".
            if (!tier.proceeds || !(tier.price > Decimal())) {
                c.taken = "\u2013";
            } else {
                const double ratio = tier.proceeds->toDouble() / tier.price.toDouble();
                c.taken = std::to_string(static_cast<std::int64_t>(std::round((1.0 - ratio) * 100.0))) + "%";
            }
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
            // With styling on, today's tier is highlighted as a whole. Without it, the word " now"
            // marks today's tier.
            if (tier.current && style.on) {
                line = style.highlight(" " + std::string(tier.nice ? "\u25CF " : "\u00B7 ") + price + "  " + rest + " ");
            } else {
                line = " " + (tier.nice ? style.green("\u25CF " + price) : style.dim("\u00B7") + " " + price) + "  " +
                       style.dim(rest);
                if (tier.current) line += " now";
            }
            rowWidth = std::max(rowWidth, TextStyle::width(line));
            tierLines.push_back(std::move(line));
        }

        const auto count = static_cast<std::int64_t>(listed.size());
        // The number of columns of rowWidth, with a gap of 6 between them, that fit in the width
        // less 2. At width 80 with rows 30 wide this is (78 + 6) / 36 = 2. It is then held between
        // 1 and the smaller of 3 and the tier count.
        std::int64_t across = (width - 2 + 6) / (static_cast<std::int64_t>(rowWidth) + 6);
        across = std::max<std::int64_t>(1, std::min({across, std::int64_t{3}, count}));
        const std::int64_t rows = (count + across - 1) / across;

        const std::string header = style.dim(padded("   price", pw + 3) + "  " + padded("proceeds", rw) + "  taken");
        std::vector<Columns::Row> grid;
        // Each column gets its own header as its first row.
        for (std::int64_t k = 0; k < across; ++k) grid.push_back({header});
        for (std::int64_t r = 0; r < rows; ++r)
            for (std::int64_t k = 0; k < across; ++k) {
                // Tiers run down each column before moving across. With 7 tiers, 3 across and 3
                // rows, the columns hold 0–2, 3–5, and 6 with two blanks.
                const std::int64_t i = k * rows + r;
                grid.push_back({i < count ? tierLines[static_cast<std::size_t>(i)] : std::string()});
            }
        for (auto& line : Columns::sideBySide(grid, static_cast<int>(across), 6))
            lines.push_back(std::move(line));
    }

    // Tiers outside the listed range are counted. The phrase names the window's bounds: both
    // bounds give "outside A to B", and one bound gives "under" or "over".
    const auto left = static_cast<std::int64_t>(tiers.tiers.size() - listed.size());
    if (left > 0) {
        std::string where;
        if (window.low && window.high)
            where = "outside " + moneyText(*window.low) + " to " + moneyText(*window.high);
        else if (window.low)
            where = "under " + moneyText(*window.low);
        else if (window.high)
            where = "over " + moneyText(*window.high);
        lines.push_back(style.dim(std::to_string(left) + " more " + where +
                                  ": --all lists every one, --from and --to a range."));
    }
    // The footnote follows the same style.on test as the row marking, so it says "highlighted" or
    // "says now" to match.
    lines.push_back(style.dim(std::string("\u25CF Nice price tier. Today's price ") +
                              (style.on ? "highlighted." : "says now.")));
    lines.push_back(style.dim("Proceeds as reported by Apple, after its commission and, in some regions, taxes;"));
    lines.push_back(style.dim("taken, both as a share of the price."));
    for (auto& line : commission(tiers.commission, style)) lines.push_back(std::move(line));
    return lines;
}

} // namespace tiertext_detail

std::vector<std::string> tiers(const PriceTiers& tiers, const std::optional<Decimal>& from,
                               const std::optional<Decimal>& to, bool all, std::int64_t width, TextStyle style) {
    // The lines are built here, not by a section: returned through the layout so the product's
    // name and the currency, which come from the service, are shown through its filter.
    return TextLayout::joined({tiertext_detail::tierLines(tiers, from, to, all, width, style)});
}

} // namespace morvu::Format
