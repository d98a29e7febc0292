#pragma once
// The service's answers about an app's in-app purchases and subscriptions. They are only read:
// commands that print JSON print the answer's raw body, never these records.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/UploadPart.h"

namespace morvu {

// One in-app purchase or subscription as the products list gives it.
struct StoreProduct {
    std::string productId;
    std::string kind;                 // wire word: consumable, nonconsumable, nonrenewingsubscription, autorenewable
    std::optional<std::string> name;
    std::optional<std::string> state; // lower-case state word, such as readytosubmit or waitingforreview
    std::optional<std::string> groupId;
    std::optional<std::string> period; // a period word such as onemonth

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"productId", &StoreProduct::productId},
            Field{"kind", &StoreProduct::kind},
            Field{"name", &StoreProduct::name},
            Field{"state", &StoreProduct::state},
            Field{"groupId", &StoreProduct::groupId},
            Field{"period", &StoreProduct::period},
        };
    }
    // Only auto-renewable subscriptions count; a non-renewing subscription does not.
    bool isSubscription() const { return kind == "autorenewable"; }
};

// A subscription group.
struct StoreGroup {
    std::string groupId;
    std::optional<std::string> name;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"groupId", &StoreGroup::groupId},
            Field{"name", &StoreGroup::name},
        };
    }
};

// The app's products and subscription groups.
struct ProductList {
    std::vector<StoreProduct> products;
    std::vector<StoreGroup> groups;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"products", &ProductList::products},
            Field{"groups", &ProductList::groups},
        };
    }
    // The first product whose ID is exactly `productId` (case-sensitive, untrimmed).
    const StoreProduct* product(std::string_view productId) const;
};

// One language of a product (name, description) or of a subscription group (name, appName).
struct ProductLanguage {
    std::string locale;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> appName;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"locale", &ProductLanguage::locale},
            Field{"name", &ProductLanguage::name},
            Field{"description", &ProductLanguage::description},
            Field{"appName", &ProductLanguage::appName},
        };
    }
};

// A review screenshot or promotional image uploaded for a product.
struct ProductFile {
    std::optional<std::string> fileName;
    std::optional<std::string> state; // awaitingupload, uploadcomplete, complete, failed, …

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"fileName", &ProductFile::fileName},
            Field{"state", &ProductFile::state},
        };
    }
};

// One product in full.
struct ProductDetails {
    StoreProduct product;
    std::vector<ProductLanguage> localizations;
    std::optional<StoreGroup> group;
    std::optional<std::vector<ProductLanguage>> groupLocalizations;
    std::optional<ProductFile> reviewScreenshot;
    std::vector<ProductFile> images;
    std::vector<std::string> missing; // what App Review still needs, in the service's order

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"product", &ProductDetails::product},
            Field{"localizations", &ProductDetails::localizations},
            Field{"group", &ProductDetails::group},
            Field{"groupLocalizations", &ProductDetails::groupLocalizations},
            Field{"reviewScreenshot", &ProductDetails::reviewScreenshot},
            Field{"images", &ProductDetails::images},
            Field{"missing", &ProductDetails::missing},
        };
    }
};

// The service's reservation of a product file upload.
struct FileReservation {
    std::string fileId;
    std::vector<UploadPart> parts;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"fileId", &FileReservation::fileId},
            Field{"parts", &FileReservation::parts},
        };
    }
};

// The four kinds of product, with the word the service reads and the words people read.
class ProductKind {
public:
    enum Case { consumable, nonconsumable, nonrenewing, subscription };

    constexpr ProductKind(Case c) : value_(c) {}
    static const std::array<ProductKind, 4> allCases;

    // The kind whose raw value (its case name) is exactly `raw`.
    static std::optional<ProductKind> fromRawValue(std::string_view raw);
    // The kind a user meant: lower-cased, "-" and "_" removed, then one of the known words.
    static std::optional<ProductKind> typed(std::string_view word);

    Case value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view api() const;  // the service's word
    std::string_view said() const; // "a consumable", "a subscription", …

    bool operator==(const ProductKind&) const = default;

private:
    Case value_;
};

} // namespace morvu
