/*
 * Decodes the two checked fields of the service's asset answers, and sums up a plan. It gives one
 * display's change as a phrase, and says whether a language or the whole plan leaves every display
 * untouched.
 */
#include "MorvuCLI/Assets/AssetPlans.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu {

AssetKind decodeAssetKind(const Json& j, std::string_view path) {
    auto word = decodeValue<std::string>(j, path);
    auto kind = AssetKinds::fromWire(word);
    if (!kind) json_detail::fail("an asset kind", path);
    return *kind;
}

std::string decodeDownloadAddress(const Json& j, std::string_view path) {
    auto text = decodeValue<std::string>(j, path);
    // Empty text fails. So does any byte at or below 0x20 (space and controls) or equal to 0x7F.
    // Bytes above 0x7F, as in UTF-8 text, pass.
    const bool address = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (!address) json_detail::fail("a web address", path);
    return text;
}

std::string PlannedDisplay::change() const {
    std::vector<std::string> phrases;
    auto add = [&](const std::optional<std::int64_t>& count, const char* words) {
        // A missing count or a zero count adds no phrase. These three counts take no singular
        // form: "1 added".
        if (count && *count > 0) phrases.push_back(std::to_string(*count) + " " + words);
    };
    add(added, "added");
    add(removed, "taken off");
    add(moved, "moved");
    if (framed && *framed > 0)
        phrases.push_back(Format::number(*framed) + (*framed == 1 ? " poster frame" : " poster frames") + " changed");
    return Format::list(phrases, false);
}

bool PlannedLanguage::unchanged() const {
    // No displays gives true.
    return std::all_of(displays.begin(), displays.end(), [](const PlannedDisplay& d) { return d.unchanged.value; });
}

bool AssetsPlan::unchanged() const {
    return std::all_of(languages.begin(), languages.end(), [](const PlannedLanguage& l) { return l.unchanged(); });
}

} // namespace morvu
