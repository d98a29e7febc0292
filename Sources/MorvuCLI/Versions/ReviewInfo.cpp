#include "MorvuCLI/Versions/ReviewInfo.h"

#include <array>

#include "MorvuCLI/Listing/Listing.h"

namespace morvu {

namespace {

using Text = std::optional<std::string>;

// The six texts, in the order every walk over them follows.
struct TextField {
    const char* key;
    Text ReviewInfo::*member;
};

constexpr std::array<TextField, 6> texts{{
    {"contactFirstName", &ReviewInfo::contactFirstName},
    {"contactLastName", &ReviewInfo::contactLastName},
    {"contactPhone", &ReviewInfo::contactPhone},
    {"contactEmail", &ReviewInfo::contactEmail},
    {"demoAccountName", &ReviewInfo::demoAccountName},
    {"notes", &ReviewInfo::notes},
}};

} // namespace

StoreReviewDetail StoreReviewDetail::decode(const Json& j) {
    StoreReviewDetail out;
    field(j, "contactFirstName", out.contactFirstName);
    field(j, "contactLastName", out.contactLastName);
    field(j, "contactPhone", out.contactPhone);
    field(j, "contactEmail", out.contactEmail);
    field(j, "demoAccountName", out.demoAccountName);
    field(j, "demoAccountRequired", out.demoAccountRequired);
    field(j, "notes", out.notes);
    return out;
}

ReviewInfo::ReviewInfo(const StoreReviewDetail& detail)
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

std::optional<ReviewInfo> ReviewInfo::changes(const std::optional<StoreReviewDetail>& current) const {
    const ReviewInfo now = current ? ReviewInfo(*current) : ReviewInfo();
    ReviewInfo out;
    for (const auto& text : texts) {
        const Text& wanted = this->*text.member;
        if (!wanted) continue;
        const Text& held = now.*text.member;
        if (!unicodeEqual(*wanted, held ? std::string_view(*held) : std::string_view())) out.*text.member = wanted;
    }
    if (demoAccountRequired) {
        if (!now.demoAccountRequired) {
            if (*demoAccountRequired) out.demoAccountRequired = true;
        } else if (*now.demoAccountRequired != *demoAccountRequired) {
            out.demoAccountRequired = demoAccountRequired;
        }
    }
    if (out == ReviewInfo()) return std::nullopt;
    return out;
}

std::map<std::string, std::string> ReviewInfo::fields() const {
    std::map<std::string, std::string> out;
    for (const auto& text : texts)
        if (this->*text.member) out.emplace(text.key, *(this->*text.member));
    return out;
}

ReviewInfo ReviewInfo::decode(const Json& j) {
    ReviewInfo out;
    field(j, "contactFirstName", out.contactFirstName);
    field(j, "contactLastName", out.contactLastName);
    field(j, "contactPhone", out.contactPhone);
    field(j, "contactEmail", out.contactEmail);
    field(j, "demoAccountName", out.demoAccountName);
    field(j, "demoAccountRequired", out.demoAccountRequired);
    field(j, "notes", out.notes);
    return out;
}

Json ReviewInfo::encode() const {
    Json j = Json::object();
    put(j, "contactFirstName", contactFirstName);
    put(j, "contactLastName", contactLastName);
    put(j, "contactPhone", contactPhone);
    put(j, "contactEmail", contactEmail);
    put(j, "demoAccountName", demoAccountName);
    put(j, "demoAccountRequired", demoAccountRequired);
    put(j, "notes", notes);
    return j;
}

bool ReviewInfo::operator==(const ReviewInfo& other) const {
    for (const auto& text : texts) {
        const Text& a = this->*text.member;
        const Text& b = other.*text.member;
        if (a.has_value() != b.has_value() || (a && !unicodeEqual(*a, *b))) return false;
    }
    return demoAccountRequired == other.demoAccountRequired;
}

} // namespace morvu
