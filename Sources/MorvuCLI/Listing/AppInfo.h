#pragma once
// The parts of a listing that are not per-language texts: the Content Rights declaration, the
// app information's categories and age rating, and the age-rating questionnaire's answers.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// Whether the app shows content of others that it has the rights to.
struct ContentRights {
    enum Case { notUsed, used };
    Case value = notUsed;

    constexpr ContentRights() = default;
    constexpr ContentRights(Case c) : value(c) {}
    constexpr operator Case() const { return value; }

    static const std::array<ContentRights, 2>& allCases();
    // The service's word, matched exactly.
    static std::optional<ContentRights> fromRaw(std::string_view word);
    // Apple's word as the repository's files hold it, in any letter case; no trimming.
    static std::optional<ContentRights> fromApple(std::string_view word);
    // What a user types: yes, y, true or no, n, false, in any letter case; no trimming.
    static std::optional<ContentRights> fromTyped(std::string_view word);

    // "doesnotusethirdpartycontent" or "usesthirdpartycontent".
    std::string_view rawValue() const;
    // "DOES_NOT_USE_THIRD_PARTY_CONTENT" or "USES_THIRD_PARTY_CONTENT".
    std::string_view apple() const;
};

// One answer of the age-rating questionnaire: a word or a yes/no. On the wire a bare string or
// Boolean, never an object.
struct AgeRatingAnswer {
    enum class Kind { text, flag };
    Kind kind = Kind::text;
    std::string text;  // when kind is text
    bool flag = false; // when kind is flag

    static AgeRatingAnswer ofText(std::string word) { return {Kind::text, std::move(word), false}; }
    static AgeRatingAnswer ofFlag(bool yes) { return {Kind::flag, {}, yes}; }

    static AgeRatingAnswer decode(const Json& j);
    Json encode() const;
    bool operator==(const AgeRatingAnswer& other) const;
};

// The service's answer about the app information (categories, age rating, questionnaire).
struct AppInfo {
    struct Categories {
        std::optional<std::string> primary;
        std::optional<std::vector<std::string>> primarySubcategories;
        std::optional<std::string> secondary;
        std::optional<std::vector<std::string>> secondarySubcategories;

        static constexpr auto wireFields() {
            return std::tuple{
                Field{"primary", &Categories::primary},
                Field{"primarySubcategories", &Categories::primarySubcategories},
                Field{"secondary", &Categories::secondary},
                Field{"secondarySubcategories", &Categories::secondarySubcategories},
            };
        }
    };

    std::string appInfoId;
    std::optional<std::string> state;
    std::optional<std::string> ageRating; // none until the app is rated
    Categories categories;
    std::optional<std::map<std::string, AgeRatingAnswer>> answers; // by Apple's question name

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"appInfoId", &AppInfo::appInfoId},
            Field{"state", &AppInfo::state},
            Field{"ageRating", &AppInfo::ageRating},
            Field{"categories", &AppInfo::categories},
            Field{"answers", &AppInfo::answers},
        };
    }
};

} // namespace morvu
