#include "MorvuCLI/Store/PriceText.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/ProductText.h"

namespace morvu::Format {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string signedText(const Decimal& amount) {
    if (amount > Decimal()) return "+" + amount.text();
    return amount.text();
}

} // namespace

std::optional<Decimal> storePrice(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    if (digits < text.size()) {
        std::string_view fraction = text.substr(digits);
        if (fraction.size() < 2 || fraction.size() > 3 || fraction[0] != '.') return std::nullopt;
        for (char c : fraction.substr(1))
            if (c < '0' || c > '9') return std::nullopt;
    }
    return Decimal::parse(text);
}

bool isUS(std::optional<std::string_view> country) {
    return !country || equalsIgnoringCase(*country, "us") || equalsIgnoringCase(*country, "usa");
}

std::string place(std::optional<std::string_view> country) {
    if (isUS(country)) return "the US";
    return storefrontCode(*country);
}

std::string storefrontCode(std::string_view code) {
    std::string out(code);
    for (char& c : out) c = upper(c);
    return out;
}

std::string amountIn(const Decimal& price, std::optional<std::string_view> currency,
                     std::optional<std::string_view> country) {
    if (currency) return money(price, *currency, false);
    if (isUS(country)) return money(price, "USD", false);
    return price.text();
}

std::string priceFrom(std::string_view name, const Decimal& price, std::optional<std::string_view> currency,
                      std::optional<std::string_view> country, std::string_view day, Clock::Moment now) {
    std::string out(name);
    out += price.isZero() ? " is free" : " costs " + amountIn(price, currency, country);
    return out + " in " + place(country) + " from " + Format::day(day, now);
}

std::string derived(std::string_view name, std::string_view from, const Decimal& times, std::string_view day,
                    Clock::Moment now) {
    return std::string(name) + " costs " + times.text() + " times " + std::string(from) +
           "'s price in each country from " + Format::day(day, now);
}

std::string matchedFrom(std::optional<std::string_view> country, bool subscription) {
    return "No price given, so steps and percentages start from Apple's match of the price in " +
           (subscription ? place(country) : std::string("its base country")) + " now.";
}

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
    if (auto amount = one && one->price ? storePrice(*one->price) : std::nullopt)
        return priceFrom(name, *amount, viewOf(one->currency), std::string_view(one->storefront), day, now);
    return std::string(name) + "'s price in " + std::string(placePhrase) + " from " + Format::day(day, now);
}

std::string existingSubscribers(bool pay, const std::optional<std::vector<PriceChangeLine>>& changes) {
    bool allDown = changes && !changes->empty();
    if (allDown) {
        for (const auto& line : *changes) {
            auto from = line.from ? Decimal::parse(*line.from) : std::nullopt;
            auto to = Decimal::parse(line.to);
            if (!from || !to || !(*to < *from)) {
                allDown = false;
                break;
            }
        }
    }
    if (allDown) return "get the lower price too, as Apple gives everyone a decrease";
    return pay ? "pay the new price too" : "keep their current price";
}

std::optional<std::string> price(std::optional<std::string_view> text, std::optional<std::string_view> currency) {
    if (!text) return std::nullopt;
    auto amount = Decimal::parse(*text);
    if (!amount) return std::nullopt;
    if (currency) return money(*amount, *currency, false);
    return amount->text();
}

std::string why(std::string_view how, const std::optional<Decimal>& by) {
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
    return *percent > 0 ? "+" + out : out;
}

std::string andMatch(std::int64_t others) {
    if (others <= 0) return "";
    return ", Apple's match in " + count(others, "other country", "other countries");
}

std::vector<std::string> ownRows(const std::vector<OwnPrice>& own, TextStyle style) {
    std::vector<Row> rows;
    for (const auto& one : own)
        rows.push_back({"  " + style.dim(storefrontCode(one.storefront)),
                        price(viewOf(one.price), viewOf(one.currency)).value_or(""), style.dim(why(one.how, one.by))});
    return nonEmptyLines(table(rows));
}

std::vector<std::string> ownPrices(const std::vector<OwnPrice>& own, TextStyle style) {
    if (own.empty()) return {};
    std::vector<std::string> lines{style.bold("Overridden")};
    for (auto& line : ownRows(own, style)) lines.push_back(std::move(line));
    return lines;
}

} // namespace morvu::Format
