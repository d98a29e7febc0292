#pragma once
// The ten texts of an App Store listing for one language, whatever their source: the
// repository's listing files, or the service's version and app-information records.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// One of the ten listing fields. Four belong to the app information, six to each version.
struct ListingField {
    enum Case {
        name,
        subtitle,
        description,
        keywords,
        whatsNew,
        promotionalText,
        marketingUrl,
        supportUrl,
        privacyPolicyUrl,
        privacyChoicesUrl,
    };
    Case value = name;

    constexpr ListingField() = default;
    constexpr ListingField(Case c) : value(c) {}
    constexpr operator Case() const { return value; }

    // The ten fields in their fixed order.
    static const std::array<ListingField, 10>& allCases();
    // Exact, case-sensitive: only the ten JSON keys.
    static std::optional<ListingField> fromRaw(std::string_view raw);

    // The JSON key.
    std::string_view rawValue() const;
    // The field's name in messages for people ("what's new", "support URL").
    std::string_view label() const;
    // App Store Connect's length limit; the web addresses have none.
    std::optional<std::size_t> limit() const;
    // The file of a fastlane metadata folder that holds the field.
    std::string_view fastlaneFile() const;
    // Kept once for the app rather than per version.
    bool isAppInfo() const;
    bool isURL() const;

    // The text's length in the unit of the limit: UTF-8 bytes for keywords, user-perceived
    // characters for the others.
    std::size_t length(std::string_view text) const;

    static ListingField decode(const Json& j);
    Json encode() const;
};

// One language's listing text. A field that is none is not given; the empty text is given and
// empty, and clears App Store Connect's text when sent.
struct LocaleText {
    std::string locale;
    std::optional<std::string> name;
    std::optional<std::string> subtitle;
    std::optional<std::string> description;
    std::optional<std::string> keywords;
    std::optional<std::string> whatsNew;
    std::optional<std::string> promotionalText;
    std::optional<std::string> marketingUrl;
    std::optional<std::string> supportUrl;
    std::optional<std::string> privacyPolicyUrl;
    std::optional<std::string> privacyChoicesUrl;

    LocaleText() = default;
    explicit LocaleText(std::string localeCode) : locale(std::move(localeCode)) {}

    std::optional<std::string>& operator[](ListingField field);
    const std::optional<std::string>& operator[](ListingField field) const;

    // The fields that are set, the empty text included, in field order.
    std::vector<ListingField> given() const;
    // This text laid over `base`: where this one gives nothing, base's field shows through.
    LocaleText over(const LocaleText& base) const;
    // What this wanted text would change in `current` (App Store Connect's text in the same
    // language, none when it has none); none when nothing would change.
    std::optional<LocaleText> changes(const std::optional<LocaleText>& current) const;

    static LocaleText decode(const Json& j);
    // "locale" and the fields that are set; never null.
    Body encode() const;
    // Texts compare as Unicode text.
    bool operator==(const LocaleText& other) const;
};

} // namespace morvu
