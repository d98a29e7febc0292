#include "MorvuCLI/Assets/AssetPlans.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Release/ReleaseCheck.h"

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
    return kind == AssetKind::searchResults ? "search-results" : wire(kind);
}

std::optional<AssetKind> fromWire(std::string_view word) {
    for (AssetKind kind : all)
        if (wire(kind) == word) return kind;
    return std::nullopt;
}

} // namespace AssetKinds

AssetKind decodeAssetKind(const Json& j, std::string_view path) {
    auto word = decodeValue<std::string>(j, path);
    auto kind = AssetKinds::fromWire(word);
    if (!kind) json_detail::fail("an asset kind", path);
    return *kind;
}

namespace {

void kindField(const Json& j, AssetKind& out) {
    if (!j.is_object()) json_detail::fail("an object", "kind");
    auto it = j.find("kind");
    if (it == j.end()) json_detail::fail("present", "kind");
    out = decodeAssetKind(*it, "kind");
}

// A download address: text without blanks or control characters. Anything else is not an
// address and fails the answer.
void addressField(const Json& j, const char* key, std::optional<std::string>& out) {
    field(j, key, out);
    if (!out) return;
    const bool address = !out->empty() && std::none_of(out->begin(), out->end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (!address) json_detail::fail("a web address", key);
}

} // namespace

std::string PlannedDisplay::change() const {
    std::vector<std::string> phrases;
    auto add = [&](const std::optional<std::int64_t>& count, const char* words) {
        if (count && *count > 0) phrases.push_back(std::to_string(*count) + " " + words);
    };
    add(added, "added");
    add(removed, "taken off");
    add(moved, "moved");
    if (framed && *framed > 0)
        phrases.push_back(Format::number(*framed) + (*framed == 1 ? " poster frame" : " poster frames") + " changed");
    return ReleaseCheck::list(phrases, false);
}

PlannedDisplay PlannedDisplay::decode(const Json& j) {
    PlannedDisplay d;
    kindField(j, d.kind);
    field(j, "group", d.group);
    field(j, "assets", d.assets);
    field(j, "unchanged", d.unchanged);
    field(j, "added", d.added);
    field(j, "removed", d.removed);
    field(j, "moved", d.moved);
    field(j, "framed", d.framed);
    return d;
}

bool PlannedLanguage::unchanged() const {
    return std::all_of(displays.begin(), displays.end(), [](const PlannedDisplay& d) { return d.unchanged.value; });
}

PlannedLanguage PlannedLanguage::decode(const Json& j) {
    PlannedLanguage l;
    field(j, "locale", l.locale);
    field(j, "displays", l.displays);
    return l;
}

AssetUpload AssetUpload::decode(const Json& j) {
    AssetUpload u;
    field(j, "assetId", u.assetId);
    field(j, "md5", u.md5);
    field(j, "video", u.video);
    field(j, "parts", u.parts);
    return u;
}

bool AssetsPlan::unchanged() const {
    return std::all_of(languages.begin(), languages.end(), [](const PlannedLanguage& l) { return l.unchanged(); });
}

AssetsPlan AssetsPlan::decode(const Json& j) {
    AssetsPlan p;
    field(j, "languages", p.languages);
    field(j, "uploads", p.uploads);
    field(j, "sending", p.sending);
    return p;
}

ShownAssets::Asset ShownAssets::Asset::decode(const Json& j) {
    Asset a;
    field(j, "assetId", a.assetId);
    field(j, "md5", a.md5);
    addressField(j, "url", a.url);
    field(j, "video", a.video);
    field(j, "frame", a.frame);
    return a;
}

ShownAssets::Display ShownAssets::Display::decode(const Json& j) {
    Display d;
    kindField(j, d.kind);
    field(j, "group", d.group);
    field(j, "assets", d.assets);
    return d;
}

ShownAssets::Language ShownAssets::Language::decode(const Json& j) {
    Language l;
    field(j, "locale", l.locale);
    field(j, "displays", l.displays);
    return l;
}

ShownAssets ShownAssets::decode(const Json& j) {
    ShownAssets s;
    field(j, "languages", s.languages);
    return s;
}

} // namespace morvu
