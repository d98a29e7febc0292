/*
 * Finds a product in a list by ID and maps the four ProductKind cases to their words. Each case
 * has a raw value, a service word and a phrase for messages. `fromRawValue` takes only exact raw
 * values. `typed` ignores letter case, "-" and "_", and also takes the service's words.
 */
#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Core/Unicode.h"

#include <cctype>

namespace morvu {

const StoreProduct* ProductList::product(std::string_view productId) const {
    // A linear scan; the pointer is into `products` and holds only while that vector is unchanged.
    for (const auto& p : products)
        if (p.productId == productId) return &p;
    return nullptr;
}

const std::array<ProductKind, 4> ProductKind::allCases{ProductKind::consumable, ProductKind::nonconsumable,
                                                       ProductKind::nonrenewing, ProductKind::subscription};

std::string_view ProductKind::rawValue() const {
    switch (value_) {
    case consumable: return "consumable";
    case nonconsumable: return "nonconsumable";
    case nonrenewing: return "nonrenewing";
    case subscription: return "subscription";
    }
    // Reached only for a value outside the four cases; the same holds for the fallbacks in `api`
    // and `said`.
    return "";
}

std::string_view ProductKind::api() const {
    switch (value_) {
    case consumable: return "consumable";
    case nonconsumable: return "nonconsumable";
    // Two service words differ from the raw values; "autorenewable" is also the word
    // StoreProduct::isSubscription tests for.
    case nonrenewing: return "nonrenewingsubscription";
    case subscription: return "autorenewable";
    }
    return "";
}

std::string_view ProductKind::said() const {
    switch (value_) {
    case consumable: return "a consumable";
    case nonconsumable: return "a non-consumable";
    case nonrenewing: return "a non-renewing subscription";
    case subscription: return "a subscription";
    }
    return "";
}

std::optional<ProductKind> ProductKind::fromRawValue(std::string_view raw) {
    for (auto kind : allCases)
        if (kind.rawValue() == raw) return kind;
    return std::nullopt;
}

std::optional<ProductKind> ProductKind::typed(std::string_view word) {
    // For example, "Non-Renewing_Subscription" becomes "nonrenewingsubscription" and so gives
    // nonrenewing.
    std::string plain;
    for (char c : word) {
        if (c == '-' || c == '_') continue;
        plain += Unicode::asciiLower(c);
    }
    if (plain == "consumable") return ProductKind(consumable);
    if (plain == "nonconsumable") return ProductKind(nonconsumable);
    if (plain == "nonrenewing" || plain == "nonrenewingsubscription") return ProductKind(nonrenewing);
    // Besides the user's word, the service's words are accepted, so a kind read back from the
    // service is recognised too.
    if (plain == "subscription" || plain == "autorenewable" || plain == "autorenewablesubscription")
        return ProductKind(subscription);
    return std::nullopt;
}

} // namespace morvu
