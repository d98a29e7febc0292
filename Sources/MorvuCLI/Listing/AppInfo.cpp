/*
 * Converts the Content Rights declaration between the service's lower-case word, Apple's
 * upper-case word and a user's yes or no. It also implements the JSON round trip and comparison of
 * a questionnaire answer. Letter case is mapped with ICU's root locale.
 */
#include "MorvuCLI/Listing/AppInfo.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace {

// Unicode case mapping without locale rules, so that the words read the same on every machine.
std::string cased(std::string_view text, bool upper) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (upper)
        u.toUpper(icu::Locale::getRoot());
    else
        u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

} // namespace

const std::array<ContentRights, 2>& ContentRights::allCases() {
    // The order, notUsed before used, is the order that fromRaw and fromApple try.
    static const std::array<ContentRights, 2> all{notUsed, used};
    return all;
}

std::optional<ContentRights> ContentRights::fromRaw(std::string_view word) {
    for (auto rights : allCases())
        if (rights.rawValue() == word) return rights;
    return std::nullopt;
}

std::optional<ContentRights> ContentRights::fromApple(std::string_view word) {
    // For example, "uses_third_party_content" becomes "USES_THIRD_PARTY_CONTENT" and matches used.
    std::string upper = cased(word, true);
    for (auto rights : allCases())
        if (rights.apple() == upper) return rights;
    return std::nullopt;
}

std::optional<ContentRights> ContentRights::fromTyped(std::string_view word) {
    std::string lower = cased(word, false);
    // "YES" matches after lowering, but " yes" does not, because nothing is trimmed.
    if (lower == "yes" || lower == "y" || lower == "true") return ContentRights(used);
    if (lower == "no" || lower == "n" || lower == "false") return ContentRights(notUsed);
    return std::nullopt;
}

std::string_view ContentRights::rawValue() const {
    return value == used ? "usesthirdpartycontent" : "doesnotusethirdpartycontent";
}

std::string_view ContentRights::apple() const {
    return value == used ? "USES_THIRD_PARTY_CONTENT" : "DOES_NOT_USE_THIRD_PARTY_CONTENT";
}

AgeRatingAnswer AgeRatingAnswer::decode(const Json& j) {
    // A Boolean becomes a flag, and anything else is decoded as a string.
    if (j.is_boolean()) return ofFlag(j.get<bool>());
    return ofText(decodeValue<std::string>(j));
}

Json AgeRatingAnswer::encode() const {
    // The result is a bare Boolean or string, the same shape that decode reads.
    if (kind == Kind::flag) return flag;
    return text;
}

bool AgeRatingAnswer::operator==(const AgeRatingAnswer& other) const {
    // A flag never equals a text, so true and "true" differ. Texts are compared with unicodeEqual,
    // not byte by byte.
    if (kind != other.kind) return false;
    return kind == Kind::flag ? flag == other.flag : unicodeEqual(text, other.text);
}

} // namespace morvu
