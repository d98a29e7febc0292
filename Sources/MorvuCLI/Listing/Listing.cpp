/*
 * Supplies ListingField's facts and LocaleText's field-wise operations. Each field's JSON key,
 * label, limit, fastlane file, app-information flag and URL flag sit in one table indexed by
 * ListingField::Case, so every accessor is a lookup. A new field therefore needs the enum entry, a
 * table row in the same position and an allCases entry. LocaleText reaches its members through
 * operator[], and given, over, changes, decode, encode and operator== all loop over allCases
 * through it. Texts are compared with unicodeEqual rather than byte for byte.
 */
#include "MorvuCLI/Listing/Listing.h"

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace {

// One row per field, holding everything the accessors return.
struct FieldFacts {
    std::string_view raw;
    std::string_view label;
    // None for the four web addresses.
    std::optional<std::size_t> limit;
    std::string_view fastlaneFile;
    bool appInfo;
    bool url;
};

// In the order of ListingField::Case.
constexpr std::array<FieldFacts, 10> facts{{
    {"name", "name", 30, "name.txt", true, false},
    {"subtitle", "subtitle", 30, "subtitle.txt", true, false},
    {"description", "description", 4000, "description.txt", false, false},
    {"keywords", "keywords", 100, "keywords.txt", false, false},
    {"whatsNew", "what's new", 4000, "release_notes.txt", false, false},
    {"promotionalText", "promotional text", 170, "promotional_text.txt", false, false},
    {"marketingUrl", "marketing URL", std::nullopt, "marketing_url.txt", false, true},
    {"supportUrl", "support URL", std::nullopt, "support_url.txt", false, true},
    {"privacyPolicyUrl", "privacy policy URL", std::nullopt, "privacy_url.txt", true, true},
    {"privacyChoicesUrl", "privacy choices URL", std::nullopt, "privacy_choices_url.txt", true, true},
}};

// The enum value is the row index, so the table's row order must follow Case.
const FieldFacts& factsOf(ListingField field) { return facts[static_cast<std::size_t>(field.value)]; }

} // namespace

// Built on the first call in enum order; given() and the other loops inherit this order.
const std::array<ListingField, 10>& ListingField::allCases() {
    static const std::array<ListingField, 10> all{name,     subtitle,        description,  keywords,
                                                  whatsNew, promotionalText, marketingUrl, supportUrl,
                                                  privacyPolicyUrl, privacyChoicesUrl};
    return all;
}

std::optional<ListingField> ListingField::fromRaw(std::string_view raw) {
    // A linear search over the ten keys: "whatsNew" gives whatsNew, while "whats_new" or
    // "WhatsNew" give nothing.
    for (auto field : allCases())
        if (factsOf(field).raw == raw) return field;
    return std::nullopt;
}

std::string_view ListingField::rawValue() const { return factsOf(*this).raw; }
std::string_view ListingField::label() const { return factsOf(*this).label; }
std::optional<std::size_t> ListingField::limit() const { return factsOf(*this).limit; }
std::string_view ListingField::fastlaneFile() const { return factsOf(*this).fastlaneFile; }
bool ListingField::isAppInfo() const { return factsOf(*this).appInfo; }
bool ListingField::isURL() const { return factsOf(*this).url; }

// For example, "café" with é as one code point is 5 bytes and so counts 5 for keywords, but counts
// 4 for the other fields.
std::size_t ListingField::length(std::string_view text) const {
    // App Store Connect counts keywords in bytes, everything else as people see characters.
    return value == keywords ? text.size() : Unicode::graphemeCount(text);
}

ListingField ListingField::decode(const Json& j) {
    auto raw = decodeValue<std::string>(j);
    auto field = fromRaw(raw);
    // An unknown key is reported through json_detail::fail with the key that was received.
    if (!field) json_detail::fail("a listing field", raw);
    return *field;
}

Json ListingField::encode() const { return std::string(rawValue()); }

std::optional<std::string>& LocaleText::operator[](ListingField field) {
    switch (field.value) {
    case ListingField::name: return name;
    case ListingField::subtitle: return subtitle;
    case ListingField::description: return description;
    case ListingField::keywords: return keywords;
    case ListingField::whatsNew: return whatsNew;
    case ListingField::promotionalText: return promotionalText;
    case ListingField::marketingUrl: return marketingUrl;
    case ListingField::supportUrl: return supportUrl;
    case ListingField::privacyPolicyUrl: return privacyPolicyUrl;
    case ListingField::privacyChoicesUrl: return privacyChoicesUrl;
    }
    // Reached only if value holds none of the ten enumerators.
    return name; // unreachable: every case is listed
}

const std::optional<std::string>& LocaleText::operator[](ListingField field) const {
    // Reuses the non-const switch, which only picks a member; the reference comes back const.
    return const_cast<LocaleText&>(*this)[field];
}

std::vector<ListingField> LocaleText::given() const {
    std::vector<ListingField> out;
    for (auto field : ListingField::allCases())
        if ((*this)[field]) out.push_back(field);
    return out;
}

LocaleText LocaleText::over(const LocaleText& base) const {
    LocaleText out = *this;
    for (auto field : ListingField::allCases())
        if (!out[field]) out[field] = base[field];
    return out;
}

std::optional<LocaleText> LocaleText::changes(const std::optional<LocaleText>& current) const {
    LocaleText out(locale);
    bool any = false;
    for (auto field : given()) {
        // Each field in given() has a value, so the dereference holds.
        const std::string& wanted = *(*this)[field];
        std::string_view now;
        // A field that current lacks compares as the empty text. So a wanted "" against no current
        // field is no change, while a wanted "x" is.
        if (current && (*current)[field]) now = *(*current)[field];
        if (!unicodeEqual(wanted, now)) {
            out[field] = wanted;
            any = true;
        }
    }
    // Nothing is returned when every given field already matches.
    if (!any) return std::nullopt;
    return out;
}

LocaleText LocaleText::decode(const Json& j) {
    LocaleText out;
    // Each field is read under its rawValue key, the same keys that fromRaw accepts.
    field(j, "locale", out.locale);
    for (auto f : ListingField::allCases()) field(j, std::string(f.rawValue()).c_str(), out[f]);
    return out;
}

Body LocaleText::encode() const {
    Body j = Body::object();
    put(j, "locale", locale);
    // Writes the same keys that decode reads.
    for (auto f : ListingField::allCases()) put(j, std::string(f.rawValue()).c_str(), (*this)[f]);
    return j;
}

bool LocaleText::operator==(const LocaleText& other) const {
    auto same = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
        // None equals only none, so none and "" differ here, unlike in changes().
        if (!a || !b) return !a && !b;
        return unicodeEqual(*a, *b);
    };
    // The locale code is compared as Unicode text too.
    if (!unicodeEqual(locale, other.locale)) return false;
    for (auto f : ListingField::allCases())
        if (!same((*this)[f], other[f])) return false;
    return true;
}

} // namespace morvu
