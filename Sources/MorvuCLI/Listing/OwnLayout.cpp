#include "MorvuCLI/Listing/OwnLayout.h"

#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Listing/JsonLayout.h"

namespace morvu::Metadata {

namespace fs = std::filesystem;

namespace own_layout_detail {

CLIError refusal(std::string text) { return CLIError(CLIError::Kind::failed, std::move(text)); }

// The member `key` of the platform's own object when it has one, else of the top level.
const Json* valueFor(const Json& object, const Json* own, const std::string& key) {
    // The platform's member wins even when it is null, so fieldText reads it as empty text instead
    // of falling back to the top level.
    if (own) {
        if (auto it = own->find(key); it != own->end()) return &*it;
    }
    if (auto it = object.find(key); it != object.end()) return &*it;
    return nullptr;
}

// The release settings of release.json: the top level without the platform members, then the
// platform's own members laid over it, a null taking the top level's value away.
ReleaseSettings releaseSettings(const fs::path& root, const std::string& path, const std::optional<std::string>& p) {
    const Json object = jsonObject(root, path);
    Json kept = Json::object();
    // Platform words are left out, so a member like a platform object never reaches
    // ReleaseSettings::fromFile as a setting.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!isPlatform(it.key())) kept[it.key()] = it.value();
    if (p) {
        if (const Json* own = platformObject(object, *p, path)) {
            for (auto it = own->begin(); it != own->end(); ++it) {
                // A null removes the key. For example, a top level of {"phased": true} with the
                // platform's {"phased": null} decodes for that platform without phased.
                if (it->is_null())
                    kept.erase(it.key());
                else
                    kept[it.key()] = it.value();
            }
        }
    }
    try {
        return ReleaseSettings::fromFile(kept);
    } catch (const DecodeError&) {
        throw refusal(path + " isn't what morvu reads: releaseType, earliestReleaseDate (as 2026-11-02T09:00:00Z), "
                             "phased and build.");
    }
}

} // namespace own_layout_detail

const Json* platformObject(const Json& object, std::string_view platform, std::string_view path) {
    auto member = object.find(std::string(platform));
    if (member == object.end()) return nullptr;
    const std::string p(platform);
    if (!member->is_object())
        throw own_layout_detail::refusal(std::string(path) + ": " + p + " isn't an object of what's that platform's own.");
    // Keys come sorted, so the first app-information key named is the first in that order.
    for (auto it = member->begin(); it != member->end(); ++it) {
        // Only keys that ListingField recognises are judged; any other key in the member passes
        // this check.
        auto field = ListingField::fromRaw(it.key());
        if (field && field->isAppInfo())
            throw own_layout_detail::refusal(std::string(path) + ": " + it.key() +
                                             " is the app's on every platform in App Store Connect, so it can't be " + p +
                                             "'s own: say it once, outside " + p + ".");
    }
    return &*member;
}

std::optional<std::string> fieldText(const Json* value, std::string_view key, std::string_view path) {
    // Missing gives none (the field isn't said), while null below gives the empty text (said, and
    // empty).
    if (!value) return std::nullopt;
    if (value->is_null()) return std::string();
    if (value->is_string())
        return std::string(Unicode::trimmed(value->get_ref<const std::string&>(), Unicode::isWhiteSpace));
    throw own_layout_detail::refusal(std::string(path) + ": " + std::string(key) + " isn't text or null.");
}

ReviewFile reviewJSON(const fs::path& root, std::string_view path) {
    auto where = located(root, path);
    // A path that Files::join refuses is reported as a filesystem_error with invalid_argument, the
    // same kind of error as a file that can't be read.
    if (!where)
        throw fs::filesystem_error("cannot read", fs::path(std::string(path)),
                                   std::make_error_code(std::errc::invalid_argument));
    const std::string bytes = Files::readUserFile(*where, path);
    const std::optional<Json> parsed = JsonText::tryParse(bytes);

    // The password is judged first, so a file that holds it in the wrong kind is named for that,
    // whatever else is wrong with it.
    ReviewFile out;
    if (parsed && parsed->is_object()) {
        if (auto it = parsed->find("demoAccountPassword"); it != parsed->end()) {
            if (it->is_string()) {
                // An empty password is treated like null, so it never becomes the listing's
                // password.
                if (!it->get_ref<const std::string&>().empty()) out.password = it->get<std::string>();
            } else if (!it->is_null()) {
                throw own_layout_detail::refusal(std::string(path) + ": demoAccountPassword isn't text.");
            }
        }
    }
    try {
        // Text that isn't JSON goes through the same catch as a wrongly shaped object, so both get
        // the one refusal naming the expected keys.
        if (!parsed) throw DecodeError("not JSON");
        out.review = decodeValue<ReviewInfo>(*parsed);
    } catch (const DecodeError&) {
        throw own_layout_detail::refusal(std::string(path) +
                                         " isn't what morvu reads: contactFirstName, contactLastName, contactPhone, "
                                         "contactEmail, demoAccountName, demoAccountPassword, demoAccountRequired and "
                                         "notes.");
    }
    return out;
}

void readReview(const fs::path& root, std::string_view path, RepoListing& listing) {
    if (!existsAt(root, path)) return;
    ReviewFile file = reviewJSON(root, path);
    // A review already read, such as the top-level one, is merged with this file's via merging;
    // otherwise this file's review is taken as it is.
    listing.review = listing.review ? listing.review->merging(file.review) : file.review;
    // A later review file without a password keeps the earlier password and its path.
    if (file.password) {
        listing.demoPassword = std::move(file.password);
        listing.demoPasswordFile = std::string(path);
    }
}

RepoListing readMorvu(const fs::path& root, const std::optional<std::string>& version,
                      const std::optional<std::string>& platform) {
    using namespace own_layout_detail;
    RepoListing listing(MetadataLayout::morvu);

    std::vector<ListingField> listingFields;
    // What's New lives in the release folder, so listing/ reads every other field.
    for (auto field : ListingField::allCases())
        if (field != ListingField::whatsNew) listingFields.push_back(field);
    readJSONFolder(root, "metadata/listing", listingFields, platform, listing);

    const std::string appFile = "metadata/app.json";
    if (existsAt(root, appFile)) {
        const Json object = jsonObject(root, appFile);
        const Json* own = platform ? platformObject(object, *platform, appFile) : nullptr;
        listing.copyright = fieldText(valueFor(object, own, "copyright"), "copyright", appFile);

        // Content Rights is the app's alone: a platform's member can't say otherwise.
        const Json* declared = nullptr;
        // Looked up at the top level only, skipping valueFor, so a platform member's
        // contentRightsDeclaration is never read.
        if (auto it = object.find("contentRightsDeclaration"); it != object.end()) declared = &*it;
        auto declaration = fieldText(declared, "contentRightsDeclaration", appFile);
        // A missing, null or empty declaration leaves contentRights unset; any other text must be
        // one of the two Apple values.
        if (declaration && !declaration->empty()) {
            listing.contentRights = ContentRights::fromApple(*declaration);
            if (!listing.contentRights)
                throw refusal("metadata/app.json: contentRightsDeclaration is DOES_NOT_USE_THIRD_PARTY_CONTENT or "
                              "USES_THIRD_PARTY_CONTENT.");
        }
    }

    readReview(root, "metadata/review.json", listing);
    // Without a version nothing under metadata/releases is read, including its review file.
    if (!version) return listing;

    // versionFolder throws for a version that can't name a folder.
    const std::string release = versionFolder("metadata/releases", *version);
    readJSONFolder(root, release, {ListingField::whatsNew}, platform, listing);

    for (const auto& file : localeFiles(root, release, "json", false)) {
        const Json object = jsonObject(root, file.path);
        const Json* own = platform ? platformObject(object, *platform, file.path) : nullptr;
        // A language with no whatToTest, either in the platform member or at the top level, is
        // left out of testNotes, while null stores the empty text.
        if (auto notes = fieldText(valueFor(object, own, "whatToTest"), "whatToTest", file.path))
            listing.testNotes[file.locale] = std::move(*notes);
    }

    const std::string releaseFile = release + "/release.json";
    if (existsAt(root, releaseFile)) listing.release = releaseSettings(root, releaseFile, platform);

    readReview(root, release + "/review.json", listing);

    const std::string page = release + "/whatsnew";
    // The page is recorded by its folder path, and only when that path is a directory.
    if (isFolderAt(root, page)) listing.whatsNewPage = page;
    return listing;
}

} // namespace morvu::Metadata
