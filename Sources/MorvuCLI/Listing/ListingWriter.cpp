#include "MorvuCLI/Listing/ListingWriter.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/JsonFile.h"
#include "MorvuCLI/Core/LocaleName.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Listing/JsonLayout.h"
#include "MorvuCLI/Listing/OwnLayout.h"
#include "MorvuCLI/Listing/RepoListing.h"

namespace morvu::Metadata {

namespace fs = std::filesystem;

namespace listing_writer_detail {

using FileMap = std::map<std::string, std::string>;

// One key of an own-layout file that the writer speaks for. An absent value is an entry too: it
// is how a key App Store Connect no longer fills is marked. A shared value is the app's on every
// platform and never goes into a platform's member.
struct Entry {
    std::string key;
    std::optional<Json> value;
    bool shared = false;
};

std::optional<Json> asJson(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return Json(*value);
}

// The service's names become paths only as single, plain segments: a language of the locale
// shape, a version of letters, digits, ".", "+" and "-".
void checkLocale(const std::string& locale) {
    if (!isLocaleName(locale) || !Files::isSafeName(locale))
        throw CLIError(CLIError::Kind::failed, "App Store Connect's language \"" + Unicode::onOneLine(locale) +
                                                   "\" can't name a file in the repository, so nothing was written.");
}

void checkVersion(const std::string& version) {
    bool plain = !version.empty() && std::all_of(version.begin(), version.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
               c == '-';
    });
    if (!plain || version == "." || version == ".." || !Files::isSafeName(version))
        throw CLIError(CLIError::Kind::failed, "App Store Connect's version \"" + Unicode::onOneLine(version) +
                                                   "\" can't name a folder in the repository, so nothing was written.");
}

// Where the repository-relative path lies below the root; the paths made here are all checked
// segments, so this only fails for a name that slipped past the checks above.
fs::path place(const fs::path& root, std::string_view path) {
    auto where = located(root, path);
    if (!where)
        throw CLIError(CLIError::Kind::failed, std::string(path) + " can't be a file in the repository.");
    return *where;
}

bool exists(const fs::path& root, std::string_view path) {
    std::error_code ignored;
    return fs::exists(place(root, path), ignored);
}

bool isFolder(const fs::path& root, std::string_view path) {
    std::error_code ignored;
    return fs::is_directory(place(root, path), ignored);
}

// The file text of a JSON object, as every listing file is written.
std::string serialized(const Json& object) { return JsonFile::text(object); }

// Every listing field that App Store Connect holds as the empty text counts as not given.
std::vector<LocaleText> normalized(std::vector<LocaleText> texts) {
    for (auto& text : texts)
        for (auto field : ListingField::allCases())
            if (text[field] && text[field]->empty()) text[field].reset();
    return texts;
}

class OwnLayoutWriter {
public:
    OwnLayoutWriter(const fs::path& root, const VersionListing& listing, FileMap& out)
        : root_(root), listing_(listing), out_(out) {}

    void write(const std::vector<LocaleText>& texts) {
        const std::string release = "metadata/releases/" + listing_.version;
        for (const auto& text : texts) {
            std::vector<Entry> entries;
            for (auto field : ListingField::allCases()) {
                if (field == ListingField::whatsNew) continue;
                entries.push_back({std::string(field.rawValue()), asJson(text[field]), field.isAppInfo()});
            }
            merged("metadata/listing/" + text.locale + ".json", entries);
            merged(release + "/" + text.locale + ".json", {{"whatsNew", asJson(text.whatsNew), false}});
        }

        std::vector<Entry> app{{"copyright", listing_.copyright && !listing_.copyright->empty()
                                                 ? asJson(listing_.copyright)
                                                 : std::nullopt,
                                false}};
        if (listing_.contentRights)
            app.push_back({"contentRightsDeclaration", Json(std::string(listing_.contentRights->apple())), true});
        merged("metadata/app.json", app);

        const Json settings = listing_.release ? Json(encodeValue(*listing_.release)) : Json::object();
        std::vector<Entry> releaseEntries;
        for (const char* key : {"releaseType", "earliestReleaseDate", "phased", "build"}) {
            std::optional<Json> value;
            if (settings.is_object())
                if (auto it = settings.find(key); it != settings.end()) value = *it;
            releaseEntries.push_back({key, value, false});
        }
        merged(release + "/release.json", releaseEntries);

        if (listing_.firstPlatform && listing_.review) review(release + "/review.json");
    }

private:
    // The review file is written whole from App Store Connect's information; only the demo
    // account's password is carried over from the file it replaces, never from anywhere else.
    void review(const std::string& releaseReview) {
        const std::string shared = "metadata/review.json";
        std::optional<std::string> target;
        if (listing_.appReviewInfo)
            target = shared;
        else if (exists(root_, releaseReview))
            target = releaseReview;
        else if (exists(root_, shared))
            target = shared;
        if (!target) return;

        std::optional<std::string> password;
        try {
            password = reviewJSON(root_, *target).password;
        } catch (const std::exception&) {
            // A target that doesn't exist yet or doesn't read holds no password to keep.
        }
        Json content = encodeValue(*listing_.review);
        if (password) content["demoAccountPassword"] = *password;
        out_[*target] = JsonFile::text(content);
    }

    // Lays the entries over the file on disk: the first platform's values (and shared ones) at the
    // top level, a later platform's only where they differ from the top level, in its member.
    void merged(const std::string& path, const std::vector<Entry>& entries) {
        const bool existed = exists(root_, path);
        Json top = existed ? jsonObject(root_, path) : Json::object();
        const auto& platform = listing_.platform;
        for (const auto& entry : entries) {
            Json sub = Json::object();
            if (platform)
                if (auto it = top.find(*platform); it != top.end() && it->is_object()) sub = *it;

            if (entry.shared || listing_.firstPlatform) {
                if (entry.value)
                    top[entry.key] = *entry.value;
                else if (top.contains(entry.key))
                    top[entry.key] = nullptr;
                sub.erase(entry.key);
            } else {
                auto held = top.find(entry.key);
                if (held != top.end() && !held->is_null()) {
                    const Json value = entry.value.value_or(Json(nullptr));
                    if (*held == value)
                        sub.erase(entry.key);
                    else
                        sub[entry.key] = value;
                } else if (entry.value) {
                    sub[entry.key] = *entry.value;
                } else {
                    sub.erase(entry.key);
                }
            }

            if (platform) {
                if (!sub.empty())
                    top[*platform] = std::move(sub);
                else
                    top.erase(*platform);
            }
        }
        if (!existed && top.empty()) return;
        out_[path] = serialized(top);
    }

    const fs::path& root_;
    const VersionListing& listing_;
    FileMap& out_;
};

// Every file a layout speaks for, with its new content, or none where App Store Connect leaves
// it nothing to hold.
using Planned = std::map<std::string, std::optional<std::string>>;

// fastlane's text files, made fresh: one per field that is given, none for a field that isn't.
void fastlane(const VersionListing& listing, const std::vector<LocaleText>& texts, Planned& out) {
    const std::string folder = "fastlane/metadata";
    auto text = [](const std::optional<std::string>& value) -> std::optional<std::string> {
        if (!value || value->empty()) return std::nullopt;
        return *value + "\n";
    };
    for (const auto& locale : texts)
        for (auto field : ListingField::allCases())
            out[folder + "/" + locale.locale + "/" + std::string(field.fastlaneFile())] = text(locale[field]);
    out[folder + "/copyright.txt"] = text(listing.copyright);
    // Without App Review information at all, its files are left as they are.
    if (!listing.review) return;
    const ReviewInfo& review = *listing.review;
    const std::array<std::pair<const char*, const std::optional<std::string>*>, 6> items{{
        {"first_name", &review.contactFirstName},
        {"last_name", &review.contactLastName},
        {"phone_number", &review.contactPhone},
        {"email_address", &review.contactEmail},
        {"demo_user", &review.demoAccountName},
        {"notes", &review.notes},
    }};
    for (const auto& [name, value] : items) out[folder + "/review_information/" + name + ".txt"] = text(*value);
}

// The JSON layout's files, made fresh: a language's app information and its version texts, each
// file only when it has a field to hold.
void jsonLayout(const fs::path& root, const VersionListing& listing, const std::vector<LocaleText>& texts, Planned& out) {
    const std::string versions = isFolder(root, "metadata/versions") ? "metadata/versions" : "metadata/version";
    auto file = [](const Json& object) -> std::optional<std::string> {
        if (object.empty()) return std::nullopt;
        return JsonFile::text(object);
    };
    for (const auto& text : texts) {
        Json appInfo = Json::object();
        Json version = Json::object();
        for (auto field : text.given())
            (field.isAppInfo() ? appInfo : version)[std::string(field.rawValue())] = *text[field];
        out["metadata/app-info/" + text.locale + ".json"] = file(appInfo);
        out[versions + "/" + listing.version + "/" + text.locale + ".json"] = file(version);
    }
}

// What the layout makes of the listing, the files it leaves without content included.
Planned planned(MetadataLayout layout, const fs::path& root, const VersionListing& listing) {
    for (const auto& text : listing.texts) checkLocale(text.locale);
    if (layout != MetadataLayout::fastlane) checkVersion(listing.version);

    const auto texts = normalized(listing.texts);
    Planned out;
    switch (layout) {
    case MetadataLayout::morvu: {
        FileMap files;
        OwnLayoutWriter(root, listing, files).write(texts);
        for (auto& [path, content] : files) out.emplace(path, std::move(content));
        break;
    }
    case MetadataLayout::fastlane: fastlane(listing, texts, out); break;
    case MetadataLayout::json: jsonLayout(root, listing, texts, out); break;
    }
    return out;
}

// Whether two values say the same: texts compared as a push compares them (canonically equal
// text is the same text), lists and objects member by member, anything else as JSON.
bool same(const Json& a, const Json& b) {
    if (a.is_string() && b.is_string())
        return unicodeEqual(a.get_ref<const std::string&>(), b.get_ref<const std::string&>());
    if (a.is_array() && b.is_array())
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !same(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

// Whether `b` drops or changes a value that `a` holds, at any depth.
bool changes(const Json& a, const Json& b) {
    for (auto it = a.begin(); it != a.end(); ++it) {
        auto other = b.find(it.key());
        if (other == b.end()) return true;
        if (it->is_object() && other->is_object()) {
            if (changes(*it, *other)) return true;
        } else if (!same(*it, *other)) {
            return true;
        }
    }
    return false;
}

} // namespace listing_writer_detail

std::map<std::string, std::string> files(MetadataLayout layout, const fs::path& root, const VersionListing& listing) {
    std::map<std::string, std::string> out;
    for (auto& [path, content] : listing_writer_detail::planned(layout, root, listing))
        if (content) out.emplace(path, std::move(*content));
    return out;
}

std::vector<std::string> dropped(MetadataLayout layout, const fs::path& root, const VersionListing& listing) {
    std::vector<std::string> out;
    if (layout == MetadataLayout::morvu) return out; // every file it speaks for gets content
    for (const auto& [path, content] : listing_writer_detail::planned(layout, root, listing))
        if (!content) out.push_back(path);
    return out;
}

bool saysNothing(std::string_view path, std::string_view existing) {
    if (Unicode::trimmed(existing, Unicode::isWhiteSpace).empty()) return true;
    if (!path.ends_with(".json")) return false;
    auto parsed = JsonText::tryParse(existing);
    return parsed && parsed->is_object() && parsed->empty();
}

bool saysOtherwise(std::string_view existing, std::string_view fresh) {
    auto a = JsonText::tryParse(existing);
    auto b = JsonText::tryParse(fresh);
    if (a && b && a->is_object() && b->is_object()) return listing_writer_detail::changes(*a, *b);
    return !unicodeEqual(existing, fresh);
}

} // namespace morvu::Metadata
