#pragma once
// The four kinds of App Store media (screenshots, app previews, the header asset atop the product
// page and the search-results asset), every word and folder that hangs on a kind, the extension
// tests that tell an image from a video, and where a kind's files live in a repository.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvu {

// The asset kinds, in their fixed order. On the wire "screenshots", "previews", "header",
// "searchresults"; any other word fails the whole answer that holds it.
enum class AssetKind { screenshots, previews, header, searchResults };

namespace AssetKinds {

inline constexpr AssetKind all[] = {AssetKind::screenshots, AssetKind::previews, AssetKind::header,
                                    AssetKind::searchResults};

// The wire word: "searchresults".
std::string_view wire(AssetKind kind);
// The word in commands and folder names: "search-results".
std::string_view command(AssetKind kind);
// The kind of a wire word, compared exactly: "search-results" and "Screenshots" give none.
std::optional<AssetKind> fromWire(std::string_view word);

// "screenshot", "app preview", "header asset", "search results asset".
std::string_view singular(AssetKind kind);
// The singular with "s": "app previews".
std::string plural(AssetKind kind);
// Every kind takes images but previews, and videos but screenshots.
bool takesImages(AssetKind kind);
bool takesVideos(AssetKind kind);

// The folders below the repository root that may hold the kind's files, first choice first:
// "metadata/<command>", and for screenshots fastlane's "fastlane/screenshots" after it.
std::vector<std::string> folders(AssetKind kind);
// The folder a pull writes into: always "metadata/<command>", never fastlane's.
std::string pullFolder(AssetKind kind);

// Whether the file name's extension, in lower case, is png, jpg or jpeg (an image) or mov, mp4 or
// m4v (a video). Only the name is looked at; the file need not exist.
bool isImage(const std::filesystem::path& file);
bool isVideo(const std::filesystem::path& file);

// How commands speak of a choice of kinds: "assets" for two or more, else the one kind's plural.
std::string words(std::span<const AssetKind> kinds);

} // namespace AssetKinds

namespace Assets {

// The first of the kind's folders that is a folder under `root` (a plain file of that name does
// not count), as its path below the root ("fastlane/screenshots"); none when there is none.
std::optional<std::string> folder(AssetKind kind, const std::filesystem::path& root);

// The kinds, in their fixed order, that have a folder under `root`.
std::vector<AssetKind> kinds(const std::filesystem::path& root);

} // namespace Assets

} // namespace morvu
