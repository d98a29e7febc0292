#pragma once
// The three ways a repository may keep its App Store listing as files: the tool's own JSON
// files under metadata/, fastlane's text folders under fastlane/metadata/, and one JSON file per
// language with Apple's field names under metadata/app-info/ and metadata/version(s)/.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvu {

struct MetadataLayout {
    enum Case { morvu, fastlane, json };
    Case value = morvu;

    constexpr MetadataLayout() = default;
    constexpr MetadataLayout(Case c) : value(c) {}
    constexpr operator Case() const { return value; }

    // morvu, fastlane, json, in this order.
    static const std::array<MetadataLayout, 3>& allCases();
    // Exactly "morvu", "fastlane" or "json" (lower case): the words of --layout.
    static std::optional<MetadataLayout> fromRaw(std::string_view raw);

    // "morvu", "fastlane" or "json".
    std::string_view rawValue() const;
    // The phrase in messages: "morvu's layout", "fastlane's layout", "the JSON layout".
    std::string name() const;
    // The repository-relative folder holding the whole layout: "metadata" or "fastlane/metadata".
    std::string_view folder() const;

    // The layout the repository below `root` uses, judged by which folder exists first of
    // metadata/listing, metadata/releases (own), metadata/app-info, metadata/version,
    // metadata/versions (JSON) and fastlane/metadata; a plain file of such a name does not count.
    // None when the repository holds no listing. Never fails.
    static std::optional<MetadataLayout> detect(const std::filesystem::path& root);
};

} // namespace morvu
