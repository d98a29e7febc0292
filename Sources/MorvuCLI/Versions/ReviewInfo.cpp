/*
 * Merges, diffs, lists and compares review records by walking a constant table of the six optional
 * text members, with demoAccountRequired handled beside that walk. changes turns the service's
 * ReviewDetail into a ReviewInfo through the constructor and keeps only the wanted values that
 * differ from it.
 */
#include "MorvuCLI/Versions/ReviewInfo.h"

#include <array>
#include <cstddef>
#include <type_traits>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace {

using Text = std::optional<std::string>;

struct TextField {
    const char* key;
    Text ReviewInfo::*member;
};

// The six texts: every entry of the field list but demoAccountRequired, in list order, which
// every walk over them follows.
constexpr std::array<TextField, 6> texts = [] {
    // Filled in a constant initializer, so a count other than six, through the throw or through
    // at(), stops compilation.
    std::array<TextField, 6> out{};
    std::size_t count = 0;
    forEachField<ReviewInfo>([&](const auto& entry) {
        if constexpr (std::is_same_v<decltype(entry.member), Text ReviewInfo::*>)
            out.at(count++) = {entry.key, entry.member};
    });
    if (count != out.size()) throw "ReviewInfo lists another number of texts";
    return out;
}();

} // namespace

ReviewInfo::ReviewInfo(const ReviewDetail& detail)
    : contactFirstName(detail.contactFirstName), contactLastName(detail.contactLastName),
      contactPhone(detail.contactPhone), contactEmail(detail.contactEmail), demoAccountName(detail.demoAccountName),
      notes(detail.notes) {
    if (detail.demoAccountRequired) demoAccountRequired = true;
}

ReviewInfo ReviewInfo::merging(const ReviewInfo& other) const {
    ReviewInfo out = *this;
    for (const auto& text : texts)
        if (other.*text.member) out.*text.member = other.*text.member;
    if (other.demoAccountRequired) out.demoAccountRequired = other.demoAccountRequired;
    return out;
}

std::optional<ReviewInfo> ReviewInfo::changes(const std::optional<ReviewDetail>& current) const {
    const ReviewInfo now = current ? ReviewInfo(*current) : ReviewInfo();
    ReviewInfo out;
    for (const auto& text : texts) {
        const Text& wanted = this->*text.member;
        if (!wanted) continue;
        const Text& held = now.*text.member;
        // A held none counts as the empty text, so wanting "" where App Store Connect says nothing
        // is no change.
        if (!unicodeEqual(*wanted, held ? std::string_view(*held) : std::string_view())) out.*text.member = wanted;
    }
    if (demoAccountRequired) {
        // With nothing held, only wanting true is a change; wanting false matches the service's
        // silence.
        if (!now.demoAccountRequired) {
            if (*demoAccountRequired) out.demoAccountRequired = true;
        } else if (*now.demoAccountRequired != *demoAccountRequired) {
            out.demoAccountRequired = demoAccountRequired;
        }
    }
    // Uses this file's Unicode-aware ==, so a record with every field none reads as no change.
    if (out == ReviewInfo()) return std::nullopt;
    return out;
}

std::map<std::string, std::string> ReviewInfo::fields() const {
    std::map<std::string, std::string> out;
    for (const auto& text : texts)
        if (this->*text.member) out.emplace(text.key, *(this->*text.member));
    return out;
}

bool ReviewInfo::operator==(const ReviewInfo& other) const {
    for (const auto& text : texts) {
        const Text& a = this->*text.member;
        const Text& b = other.*text.member;
        // A set text never equals none, not even when it is empty.
        if (a.has_value() != b.has_value() || (a && !unicodeEqual(*a, *b))) return false;
    }
    return demoAccountRequired == other.demoAccountRequired;
}

} // namespace morvu
