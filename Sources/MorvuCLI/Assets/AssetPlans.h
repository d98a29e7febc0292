#pragma once
// The service's asset answers for one version: what App Store Connect shows (ShownAssets), and
// what a push of the repository's files would change, with the files to send to Apple
// (AssetsPlan). Only read, never written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/UploadPart.h"

namespace morvu {

// Field readers (Core/Fields.h) for the two values of these answers that are more than their
// JSON type: an asset kind from its wire word, and a download address, which is text without
// blanks or control characters. Anything else fails the answer.
AssetKind decodeAssetKind(const Json& j, std::string_view path);
std::string decodeDownloadAddress(const Json& j, std::string_view path);

// What the change does to one display of one language.
struct PlannedDisplay {
    AssetKind kind = AssetKind::screenshots;
    std::string group;
    std::vector<std::string> assets; // one entry per file the plan named for the display
    WhenTrue unchanged;
    std::optional<std::int64_t> added;
    std::optional<std::int64_t> removed;
    std::optional<std::int64_t> moved;
    std::optional<std::int64_t> framed;

    // "2 added, 1 taken off, 1 moved and 1 poster frame changed"; empty when nothing counts.
    std::string change() const;

    static constexpr auto wireFields() {
        return std::tuple{
            FieldWith{"kind", &PlannedDisplay::kind, decodeAssetKind},
            Field{"group", &PlannedDisplay::group},
            Field{"assets", &PlannedDisplay::assets},
            Field{"unchanged", &PlannedDisplay::unchanged},
            Field{"added", &PlannedDisplay::added},
            Field{"removed", &PlannedDisplay::removed},
            Field{"moved", &PlannedDisplay::moved},
            Field{"framed", &PlannedDisplay::framed},
        };
    }
};

struct PlannedLanguage {
    std::string locale;
    std::vector<PlannedDisplay> displays;

    // Every display is left untouched (true for no displays).
    bool unchanged() const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"locale", &PlannedLanguage::locale},
            Field{"displays", &PlannedLanguage::displays},
        };
    }
};

// One file the service wants sent straight to Apple.
struct AssetUpload {
    std::string assetId;
    std::string md5; // names which of the planned files to send
    WhenTrue video;
    std::vector<UploadPart> parts;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"assetId", &AssetUpload::assetId},
            Field{"md5", &AssetUpload::md5},
            Field{"video", &AssetUpload::video},
            Field{"parts", &AssetUpload::parts},
        };
    }
};

// The answer to a push's plan of the repository's files.
struct AssetsPlan {
    std::vector<PlannedLanguage> languages;
    std::vector<AssetUpload> uploads;
    std::optional<std::int64_t> sending; // when none, readers count `uploads`

    // Every display of every language is left untouched; uploads play no part.
    bool unchanged() const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"languages", &AssetsPlan::languages},
            Field{"uploads", &AssetsPlan::uploads},
            Field{"sending", &AssetsPlan::sending},
        };
    }
};

// What App Store Connect shows for one version.
struct ShownAssets {
    struct Asset {
        std::string assetId;
        std::optional<std::string> md5;
        std::optional<std::string> url; // a download address; checked again before any download
        WhenTrue video;
        std::optional<std::string> frame; // a video's poster frame, HH:MM:SS:FF

        static constexpr auto wireFields() {
            return std::tuple{
                Field{"assetId", &Asset::assetId},
                Field{"md5", &Asset::md5},
                FieldWith{"url", &Asset::url, decodeDownloadAddress},
                Field{"video", &Asset::video},
                Field{"frame", &Asset::frame},
            };
        }
    };
    struct Display {
        AssetKind kind = AssetKind::screenshots;
        std::string group;
        std::vector<Asset> assets; // in App Store Connect's order

        static constexpr auto wireFields() {
            return std::tuple{
                FieldWith{"kind", &Display::kind, decodeAssetKind},
                Field{"group", &Display::group},
                Field{"assets", &Display::assets},
            };
        }
    };
    struct Language {
        std::string locale;
        std::vector<Display> displays;

        static constexpr auto wireFields() {
            return std::tuple{
                Field{"locale", &Language::locale},
                Field{"displays", &Language::displays},
            };
        }
    };

    std::vector<Language> languages;

    static constexpr auto wireFields() { return std::tuple{Field{"languages", &ShownAssets::languages}}; }
};

} // namespace morvu
