/*
 * Reads one Daroro answer from JSON and offers the rounding helpers the text code uses. `decode`
 * needs an object and reads each plain key through `field`. `storefronts` and `cards` get their
 * own readers: a null storefront list becomes empty, and a card that fails to decode is dropped
 * rather than failing the whole answer. The small queries then read the decoded fields directly.
 */
#include "MorvuCLI/Prices/Daroro.h"

#include <cmath>

namespace morvu {

namespace Daroro {

std::optional<std::int64_t> whole(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::round(value); // halves away from zero
    // 2^63 is exactly representable; every double below it in magnitude fits an int64.
    constexpr double limit = 9223372036854775808.0;
    // -limit is -2^63, the int64 minimum, so it is kept; +limit is one past the maximum, so it is
    // refused along with anything beyond.
    if (r >= limit || r < -limit) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::optional<std::int64_t> percentOf(double fraction) { return whole(fraction * 100); }

} // namespace Daroro

std::vector<DaroroStorefront> DaroroAnswer::readStorefronts(const Json& value, const char* key) {
    // Only null is forgiven here; any other value goes through the strict decoder.
    if (value.is_null()) return {};
    return decodeValue<std::vector<DaroroStorefront>>(value, key);
}

std::optional<std::vector<DaroroCard>> DaroroAnswer::readCards(const Json& value, const char* key) {
    // Null or any non-list gives none, where a null storefront list gives an empty vector.
    if (!value.is_array()) return std::nullopt;
    std::vector<DaroroCard> cards;
    for (const auto& element : value) {
        try {
            cards.push_back(decodeValue<DaroroCard>(element, key));
        } catch (const DecodeError&) {
            // A card this version can't read is passed over; the rest of the answer still counts.
        } catch (const Json::exception&) {
        }
    }
    return cards;
}

DaroroAnswer DaroroAnswer::decode(const Json& j) {
    // A non-object answer is refused before any field is read.
    if (!j.is_object()) json_detail::fail("an object", "");
    DaroroAnswer out;
    field(j, "products", out.products);
    field(j, "product", out.product);
    field(j, "connect", out.connect);
    field(j, "settings", out.settings);
    field(j, "base", out.base);
    field(j, "sources", out.sources);
    field(j, "zones", out.zones);
    // An absent key leaves `storefronts` empty and `cards` none, since the readers run only when
    // the member exists.
    if (const Json* v = json_detail::member(j, "storefronts")) out.storefronts = readStorefronts(*v, "storefronts");
    if (const Json* v = json_detail::member(j, "cards")) out.cards = readCards(*v, "cards");
    return out;
}

bool DaroroAnswer::noSubscription() const { return connect == "nosubscription"; }

// True only when both are absent; a connect reason alone, or settings alone, makes the answer
// worked.
bool DaroroAnswer::unworked() const { return !settings && !connect; }

std::string DaroroAnswer::name(std::string_view productId) const {
    if (!products) return std::string(productId);
    for (const auto& p : *products)
        if (p.productId == productId) return p.name.value_or(std::string(productId));
    return std::string(productId);
}

} // namespace morvu
