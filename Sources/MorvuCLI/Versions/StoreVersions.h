#pragma once
// An app's App Store versions as the service shows them, alone or within the whole listing,
// and the rules by which commands pick one version out of an answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Versions/ReviewDetail.h"

namespace morvu {

// One language's version text as the service sends it.
struct StoreVersionText {
    std::string locale;
    std::optional<std::string> description;
    std::optional<std::string> keywords;
    std::optional<std::string> whatsNew;
    std::optional<std::string> promotionalText;
    std::optional<std::string> marketingUrl;
    std::optional<std::string> supportUrl;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"locale", &StoreVersionText::locale},
            Field{"description", &StoreVersionText::description},
            Field{"keywords", &StoreVersionText::keywords},
            Field{"whatsNew", &StoreVersionText::whatsNew},
            Field{"promotionalText", &StoreVersionText::promotionalText},
            Field{"marketingUrl", &StoreVersionText::marketingUrl},
            Field{"supportUrl", &StoreVersionText::supportUrl},
        };
    }
};

// The build attached to a version.
struct StoreVersionBuild {
    std::string buildId;
    std::optional<std::string> number;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"buildId", &StoreVersionBuild::buildId},
            Field{"number", &StoreVersionBuild::number},
        };
    }
};

// A version's phased release: inactive, active, paused or complete.
struct StorePhasedRelease {
    std::string state;

    static constexpr auto wireFields() { return std::tuple{Field{"state", &StorePhasedRelease::state}}; }
};

// One App Store version of the app on one platform. The flags are the service's judgement,
// never derived here from the state word. `versionId` and `version` are service text: they go
// into a path only through Files::join, and into a service path only percent-encoded.
struct StoreVersion {
    enum class Decision { approved, rejected, withdrawn };

    std::string versionId;
    std::string platform; // ios, macos, tvos, visionos
    std::string version;
    std::string state; // lower case without separators, compared exactly
    std::optional<std::string> releaseType;
    std::optional<Moment> earliestReleaseDate;
    std::optional<std::string> copyright;
    std::optional<StoreVersionBuild> build;
    std::optional<StorePhasedRelease> phased;
    std::optional<ReviewDetail> review;
    std::vector<StoreVersionText> texts;
    WhenTrue editable;
    WhenTrue textEditable;
    WhenTrue inReview;
    WhenTrue deletable;
    WhenTrue live;

    // App Review's decision as the state word tells it; none while undecided or unknown.
    std::optional<Decision> decision() const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"versionId", &StoreVersion::versionId},
            Field{"platform", &StoreVersion::platform},
            Field{"version", &StoreVersion::version},
            Field{"state", &StoreVersion::state},
            Field{"releaseType", &StoreVersion::releaseType},
            Field{"earliestReleaseDate", &StoreVersion::earliestReleaseDate},
            Field{"copyright", &StoreVersion::copyright},
            Field{"build", &StoreVersion::build},
            Field{"phased", &StoreVersion::phased},
            Field{"review", &StoreVersion::review},
            Field{"texts", &StoreVersion::texts},
            Field{"editable", &StoreVersion::editable},
            Field{"textEditable", &StoreVersion::textEditable},
            Field{"inReview", &StoreVersion::inReview},
            Field{"deletable", &StoreVersion::deletable},
            Field{"live", &StoreVersion::live},
        };
    }
};

// An answer that holds versions, and the three ways commands choose one: each gives the first
// match in the answer's order. Words are compared exactly ("1.2" is not "1.2.0").
struct VersionListing {
    std::optional<std::string> primaryLocale;
    std::vector<StoreVersion> versions;

    std::optional<StoreVersion> version(std::string_view versionString, std::string_view platform) const;
    // The version being prepared on the platform.
    std::optional<StoreVersion> editable(std::string_view platform) const;
    // The version on the App Store on the platform.
    std::optional<StoreVersion> live(std::string_view platform) const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"primaryLocale", &VersionListing::primaryLocale},
            Field{"versions", &VersionListing::versions},
        };
    }
};

// The answer of GET /v1/apps/<id>/versions: the listing's fields and no more.
struct StoreVersions : VersionListing {};

} // namespace morvu
