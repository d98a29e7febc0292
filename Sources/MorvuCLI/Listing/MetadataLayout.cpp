/*
 * Maps the three layout cases to and from their --layout words and message phrases, and picks a
 * repository's layout by probing folders below its root. fromRaw walks allCases and compares each
 * rawValue, so the two lists must stay in step when a case is added. detect tries its probes in a
 * fixed order and treats any file-system error as the folder not being there.
 */
#include "MorvuCLI/Listing/MetadataLayout.h"

#include <system_error>
#include <utility>

namespace morvu {

namespace fs = std::filesystem;

const std::array<MetadataLayout, 3>& MetadataLayout::allCases() {
    static const std::array<MetadataLayout, 3> all{morvu, fastlane, json};
    return all;
}

std::optional<MetadataLayout> MetadataLayout::fromRaw(std::string_view raw) {
    for (auto layout : allCases())
        if (layout.rawValue() == raw) return layout;
    return std::nullopt;
}

std::string_view MetadataLayout::rawValue() const {
    switch (value) {
    case morvu: return "morvu";
    case fastlane: return "fastlane";
    case json: return "json";
    }
    // Only reached for a value outside the enum, which then answers as the own layout.
    return "morvu";
}

std::string MetadataLayout::name() const {
    if (value == json) return "the JSON layout";
    return std::string(rawValue()) + "'s layout";
}

std::string_view MetadataLayout::folder() const { return value == fastlane ? "fastlane/metadata" : "metadata"; }

std::optional<MetadataLayout> MetadataLayout::detect(const fs::path& root) {
    // The own layout's folders come first, so a repository that also keeps fastlane's folder
    // around is read in the own layout.
    static const std::pair<const char*, Case> probes[] = {
        {"metadata/listing", morvu},   {"metadata/releases", morvu}, {"metadata/app-info", json},
        {"metadata/version", json},    {"metadata/versions", json},  {"fastlane/metadata", fastlane},
    };
    for (const auto& [path, layout] : probes) {
        // The error_code overload makes a missing root or a permission error count as absent
        // rather than throw, which is why detect never fails.
        std::error_code ignored;
        if (fs::is_directory(root / path, ignored)) return MetadataLayout(layout);
    }
    return std::nullopt;
}

} // namespace morvu
