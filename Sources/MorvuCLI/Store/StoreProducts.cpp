/*
 * Decodes the product, group, language, file and reservation models from service JSON key by key,
 * and maps ProductKind between its own words, the service's wire words, English phrases and what a
 * user types. rawValue, api and said each switch over the four cases. fromRawValue walks allCases
 * and compares rawValue. typed folds letter case and drops hyphens and underscores before it
 * matches the accepted spellings.
 */
#include "MorvuCLI/Store/StoreProducts.h"

#include <cctype>

namespace morvu {

StoreProduct StoreProduct::decode(const Json& j) {
    StoreProduct p;
    field(j, "productId", p.productId);
    field(j, "kind", p.kind);
    field(j, "name", p.name);
    field(j, "state", p.state);
    field(j, "groupId", p.groupId);
    field(j, "period", p.period);
    return p;
}

StoreGroup StoreGroup::decode(const Json& j) {
    StoreGroup g;
    field(j, "groupId", g.groupId);
    field(j, "name", g.name);
    return g;
}

ProductList ProductList::decode(const Json& j) {
    ProductList l;
    field(j, "products", l.products);
    field(j, "groups", l.groups);
    return l;
}

// A linear search in list order: with a repeated productId the first match wins, and no match
// gives nullptr. The pointer stays valid only while products is unchanged.
const StoreProduct* ProductList::product(std::string_view productId) const {
    for (const auto& p : products)
        if (p.productId == productId) return &p;
    return nullptr;
}

ProductLanguage ProductLanguage::decode(const Json& j) {
    ProductLanguage l;
    field(j, "locale", l.locale);
    field(j, "name", l.name);
    field(j, "description", l.description);
    field(j, "appName", l.appName);
    return l;
}

ProductFile ProductFile::decode(const Json& j) {
    ProductFile f;
    field(j, "fileName", f.fileName);
    field(j, "state", f.state);
    return f;
}

ProductDetails ProductDetails::decode(const Json& j) {
    ProductDetails d;
    field(j, "product", d.product);
    field(j, "localizations", d.localizations);
    field(j, "group", d.group);
    field(j, "groupLocalizations", d.groupLocalizations);
    field(j, "reviewScreenshot", d.reviewScreenshot);
    field(j, "images", d.images);
    field(j, "missing", d.missing);
    return d;
}

FileReservation FileReservation::decode(const Json& j) {
    FileReservation r;
    field(j, "fileId", r.fileId);
    field(j, "parts", r.parts);
    return r;
}

// The order in which fromRawValue tries the kinds.
const std::array<ProductKind, 4> ProductKind::allCases{ProductKind::consumable, ProductKind::nonconsumable,
                                                       ProductKind::nonrenewing, ProductKind::subscription};

std::string_view ProductKind::rawValue() const {
    switch (value_) {
    case consumable: return "consumable";
    case nonconsumable: return "nonconsumable";
    case nonrenewing: return "nonrenewing";
    case subscription: return "subscription";
    }
    return "";
}

// The service's word differs for two kinds: nonrenewing goes out as "nonrenewingsubscription" and
// subscription as "autorenewable".
std::string_view ProductKind::api() const {
    switch (value_) {
    case consumable: return "consumable";
    case nonconsumable: return "nonconsumable";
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

// Matches only the program's own words, byte for byte, so "autorenewable" gives nothing here
// although typed accepts it.
std::optional<ProductKind> ProductKind::fromRawValue(std::string_view raw) {
    for (auto kind : allCases)
        if (kind.rawValue() == raw) return kind;
    return std::nullopt;
}

std::optional<ProductKind> ProductKind::typed(std::string_view word) {
    std::string plain;
    for (char c : word) {
        // Hyphens and underscores are dropped and letters lowered, so "Non-Consumable" and
        // "non_consumable" both become "nonconsumable". The unsigned char cast keeps bytes above
        // 127 a valid argument to tolower.
        if (c == '-' || c == '_') continue;
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (plain == "consumable") return ProductKind(consumable);
    if (plain == "nonconsumable") return ProductKind(nonconsumable);
    if (plain == "nonrenewing" || plain == "nonrenewingsubscription") return ProductKind(nonrenewing);
    // The program's word and the service's word are both accepted, and so is the long form;
    // "auto-renewable" folds to "autorenewable".
    if (plain == "subscription" || plain == "autorenewable" || plain == "autorenewablesubscription")
        return ProductKind(subscription);
    return std::nullopt;
}

} // namespace morvu
