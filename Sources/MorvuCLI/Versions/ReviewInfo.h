#pragma once
// What App Review is told about a version: the contact, the demo account and the notes. The
// demo account's password never lives in these records; the listing push adds it on its own.
#include <map>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Versions/ReviewDetail.h"

namespace morvu {

// App Review information as the repository keeps it. None means the repository does not say;
// the empty text is said, and clears App Store Connect's text.
struct ReviewInfo {
    std::optional<std::string> contactFirstName;
    std::optional<std::string> contactLastName;
    std::optional<std::string> contactPhone;
    std::optional<std::string> contactEmail;
    std::optional<std::string> demoAccountName;
    std::optional<bool> demoAccountRequired;
    std::optional<std::string> notes;

    ReviewInfo() = default;
    // App Store Connect's false and its silence are the same to the repository: both give none.
    explicit ReviewInfo(const ReviewDetail& detail);

    // This record with `other` laid over it: what `other` sets wins (the opposite direction of
    // LocaleText::over).
    ReviewInfo merging(const ReviewInfo& other) const;
    // What this wanted record would change in App Store Connect's; none when nothing would.
    std::optional<ReviewInfo> changes(const std::optional<ReviewDetail>& current) const;
    // The texts that are set, by JSON key; demoAccountRequired is never among them.
    std::map<std::string, std::string> fields() const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"contactFirstName", &ReviewInfo::contactFirstName},
            Field{"contactLastName", &ReviewInfo::contactLastName},
            Field{"contactPhone", &ReviewInfo::contactPhone},
            Field{"contactEmail", &ReviewInfo::contactEmail},
            Field{"demoAccountName", &ReviewInfo::demoAccountName},
            Field{"demoAccountRequired", &ReviewInfo::demoAccountRequired},
            Field{"notes", &ReviewInfo::notes},
        };
    }
    // Written from the field list.
    Json encode() const { return encodeFields(*this); }
    // Texts compare as Unicode text.
    bool operator==(const ReviewInfo& other) const;
};

} // namespace morvu
