/*
 * Gives each asset kind its words and folders, tells images from videos by file extension, and
 * finds a kind's folder in a repository. `wire` is the base word: `command` changes it only for
 * search results, `fromWire` reverses it, and `pullFolder` and `folders` build paths on `command`.
 * `singular` feeds `plural` and `words`. `Assets::folder` tries the kind's folders under a root in
 * order, and `Assets::kinds` keeps the kinds that have one.
 */
#include "MorvuCLI/Assets/AssetKinds.h"

#include <system_error>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace AssetKinds {

std::string_view wire(AssetKind kind) {
    switch (kind) {
    case AssetKind::screenshots: return "screenshots";
    case AssetKind::previews: return "previews";
    case AssetKind::header: return "header";
    case AssetKind::searchResults: return "searchresults";
    }
    return "";
}

std::string_view command(AssetKind kind) {
    // Only search results differ between the two words: "searchresults" on the wire,
    // "search-results" here. Every other kind uses the same word in both places.
    return kind == AssetKind::searchResults ? "search-results" : wire(kind);
}

std::optional<AssetKind> fromWire(std::string_view word) {
    // A plain search over the four kinds, so an unknown word costs four comparisons and gives
    // none.
    for (AssetKind kind : all)
        if (wire(kind) == word) return kind;
    return std::nullopt;
}

std::string_view singular(AssetKind kind) {
    switch (kind) {
    case AssetKind::screenshots: return "screenshot";
    case AssetKind::previews: return "app preview";
    case AssetKind::header: return "header asset";
    case AssetKind::searchResults: return "search results asset";
    }
    return "";
}

std::string plural(AssetKind kind) { return std::string(singular(kind)) + "s"; }

bool takesImages(AssetKind kind) { return kind != AssetKind::previews; }

bool takesVideos(AssetKind kind) { return kind != AssetKind::screenshots; }

std::vector<std::string> folders(AssetKind kind) {
    // The order is the order of preference: `Assets::folder` takes the first of these that exists,
    // so metadata/screenshots wins over fastlane's folder when both exist.
    std::vector<std::string> out{pullFolder(kind)};
    if (kind == AssetKind::screenshots) out.emplace_back("fastlane/screenshots");
    return out;
}

std::string pullFolder(AssetKind kind) { return "metadata/" + std::string(command(kind)); }

namespace kinds_detail {

bool extensionIn(const std::filesystem::path& file, std::initializer_list<std::string_view> extensions) {
    const std::string extension = file.extension().string();
    // The extension includes its dot. "shot." gives just ".", and a name without a dot gives "",
    // so neither can match.
    if (extension.size() < 2) return false;
    // The dot is dropped and only ASCII letters are lowered, so "A.PNG" gives "png".
    const std::string lowered = Unicode::asciiLowered(std::string_view(extension).substr(1));
    for (std::string_view candidate : extensions)
        if (lowered == candidate) return true;
    return false;
}

} // namespace kinds_detail

bool isImage(const std::filesystem::path& file) { return kinds_detail::extensionIn(file, {"png", "jpg", "jpeg"}); }

bool isVideo(const std::filesystem::path& file) { return kinds_detail::extensionIn(file, {"mov", "mp4", "m4v"}); }

std::string words(std::span<const AssetKind> kinds) {
    // An empty span, like two or more kinds, gives "assets".
    if (kinds.size() == 1) return plural(kinds.front());
    return "assets";
}

} // namespace AssetKinds

namespace Assets {

std::optional<std::string> folder(AssetKind kind, const std::filesystem::path& root) {
    for (const auto& candidate : AssetKinds::folders(kind)) {
        std::error_code error;
        // An error filling `error` (a path that can't be examined) makes the candidate count as
        // absent instead of throwing.
        if (std::filesystem::is_directory(root / candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::vector<AssetKind> kinds(const std::filesystem::path& root) {
    std::vector<AssetKind> out;
    for (AssetKind kind : AssetKinds::all)
        if (folder(kind, root)) out.push_back(kind);
    return out;
}

} // namespace Assets

} // namespace morvu
