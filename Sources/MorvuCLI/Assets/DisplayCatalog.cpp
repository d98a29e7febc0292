/*
 * Decodes the catalog's JSON into displays and specs and answers size and name questions against
 * them. AssetCatalog::operator[] picks one kind's displays by its wire word. AssetDisplays::named
 * resolves a folder by group or by the plain name form, and sized walks displays in catalog order
 * through AssetDisplay::spec, which tries each spec upright, then turned. The text helpers render
 * sizes, lengths and frame rates for messages.
 */
#include "MorvuCLI/Assets/DisplayCatalog.h"

#include <cmath>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "MorvuCLI/Core/Fmt.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu {

namespace catalog_detail {

// A side of a size range: the number alone when both bounds are equal, else "min–max".
std::string side(std::int64_t min, std::int64_t max) {
    // side(1320, 1320) gives "1320"; side(1242, 1290) gives "1242–1290" with an en dash.
    if (min == max) return std::to_string(min);
    return std::to_string(min) + "\u2013" + std::to_string(max);
}

// The inch marks a display name may carry: the straight double quote and the double prime.
bool isInchMark(UChar32 c) { return c == 0x22 || c == 0x2033; }

// Walks whole code points rather than UTF-16 units, so surrogate pairs are copied intact and every
// other character keeps its place.
icu::UnicodeString withoutInchMarks(std::string_view name) {
    const icu::UnicodeString text = Icu::ustring(name);
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (!isInchMark(c)) out.append(c);
        i = text.moveIndex32(i, 1);
    }
    return out;
}

// The pointer points into the display's own vector; callers copy the spec out at once.
template <class Spec> const Spec* first(const std::vector<Spec>& specs, std::int64_t width, std::int64_t height) {
    for (const auto& spec : specs)
        if (spec.dimensions.holds(width, height)) return &spec;
    return nullptr;
}

} // namespace catalog_detail

bool Dimensions::holds(std::int64_t width, std::int64_t height) const {
    // Bounds are included; with min above max both tests can't pass, so nothing fits.
    return minWidth <= width && width <= maxWidth && minHeight <= height && height <= maxHeight;
}

std::string Dimensions::text() const {
    return catalog_detail::side(minWidth, maxWidth) + " \u00d7 " + catalog_detail::side(minHeight, maxHeight);
}

Dimensions Dimensions::decode(const Json& spec) {
    Dimensions out;
    field(spec, "minWidth", out.minWidth);
    field(spec, "maxWidth", out.maxWidth);
    field(spec, "minHeight", out.minHeight);
    field(spec, "maxHeight", out.maxHeight);
    return out;
}

ImageSpec ImageSpec::decode(const Json& j) {
    // A spec that is not an object fails under the name "images", the member it sits in.
    if (!j.is_object()) json_detail::fail("an object", "images");
    ImageSpec out;
    out.dimensions = Dimensions::decode(j);
    field(j, "alpha", out.alpha);
    field(j, "maxBytes", out.maxBytes);
    field(j, "extensions", out.extensions);
    field(j, "universal", out.universal);
    return out;
}

std::string VideoSpec::number(double value) {
    // 29.999 rounds to 30, within 0.01, so "30"; 23.976 rounds to 24, which is 0.024 off, so
    // "23.98". Adding 0.0 turns the -0 that rounding -0.3 gives into 0.
    const double whole = std::round(value) + 0.0; // halves away from zero; no "-0"
    if (std::fabs(value - whole) < 0.01) return fmt::format("{:.0f}", whole);
    return fmt::format("{:.2f}", value);
}

std::string VideoSpec::rates() const {
    std::string out;
    for (const auto& range : fps) {
        // Ranges {30, 30} and {23.976, 30} give "30 or 23.98–30".
        if (!out.empty()) out += " or ";
        out += number(range.min);
        if (range.min != range.max) out += "\u2013" + number(range.max);
    }
    return out;
}

std::string VideoSpec::text() const {
    std::vector<std::string> parts;
    // Length shows only when both bounds are present; one bound alone is left out.
    if (minSeconds && maxSeconds) {
        std::string length = number(*minSeconds);
        if (*minSeconds != *maxSeconds) length += "\u2013" + number(*maxSeconds);
        parts.push_back(length + " s");
    }
    if (!fps.empty()) parts.push_back(rates() + " fps");
    if (audio) parts.emplace_back("with sound");
    std::string out;
    // Joins the parts with ", "; no parts gives an empty string.
    for (const auto& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

VideoSpec VideoSpec::decode(const Json& j) {
    if (!j.is_object()) json_detail::fail("an object", "videos");
    VideoSpec out;
    out.dimensions = Dimensions::decode(j);
    // fps may be absent, leaving no rate ranges.
    fieldOr(j, "fps", out.fps, {});
    field(j, "minSeconds", out.minSeconds);
    field(j, "maxSeconds", out.maxSeconds);
    field(j, "audio", out.audio);
    field(j, "maxBytes", out.maxBytes);
    field(j, "extensions", out.extensions);
    field(j, "universal", out.universal);
    return out;
}

template <> const std::vector<ImageSpec>& AssetDisplay::specs<ImageSpec>() const { return images; }
template <> const std::vector<VideoSpec>& AssetDisplay::specs<VideoSpec>() const { return videos; }

template <class Spec>
std::optional<Spec> AssetDisplay::spec(std::int64_t width, std::int64_t height, bool turns) const {
    const auto& list = specs<Spec>();
    // Upright wins: a 1290 × 2796 file is tried as 2796 × 1290 only when no spec holds it upright.
    if (const Spec* upright = catalog_detail::first(list, width, height)) return *upright;
    // The device must equal "iphone" or "ipad" exactly; any other device never matches turned,
    // even with turns set.
    if (turns && (device == "iphone" || device == "ipad"))
        if (const Spec* turned = catalog_detail::first(list, height, width)) return *turned;
    return std::nullopt;
}

std::string AssetDisplay::folderName() const {
    // Marks go first, then the white space they leave at the ends: "iPhone 6.9\"" becomes "iPhone
    // 6.9".
    const std::string marksGone = Icu::utf8(catalog_detail::withoutInchMarks(name));
    return std::string(Unicode::trimmed(marksGone, Unicode::isWhiteSpace));
}

std::optional<AssetDisplay> AssetDisplays::named(std::string_view folder) const {
    // Groups are checked first and return at the first hit, so a group match beats any name match.
    for (const auto& display : displays)
        if (Unicode::equalsCaseless(display.group, folder)) return display;
    const std::string wanted = plain(folder);
    const AssetDisplay* found = nullptr;
    for (const auto& display : displays) {
        if (plain(display.name) != wanted) continue;
        if (found) return std::nullopt; // two displays answer to the name: it names neither
        found = &display;
    }
    if (!found) return std::nullopt;
    return *found;
}

template <class Spec>
std::optional<SpecMatch<Spec>> AssetDisplays::sized(std::int64_t width, std::int64_t height) const {
    // Turning follows the kind here; AssetDisplay::spec still limits it to iPhone and iPad
    // devices.
    const bool turns = kind == AssetKind::screenshots || kind == AssetKind::previews;
    for (const auto& display : displays)
        if (auto spec = display.spec<Spec>(width, height, turns)) return SpecMatch<Spec>{display, std::move(*spec)};
    return std::nullopt;
}

std::size_t AssetDisplays::position(const AssetDisplay& display) const {
    // Compares groups only, so any copy of a catalog display finds its index.
    for (std::size_t i = 0; i < displays.size(); ++i)
        if (displays[i].group == display.group) return i;
    return displays.size();
}

std::string AssetDisplays::plain(std::string_view name) {
    icu::UnicodeString text = catalog_detail::withoutInchMarks(name);
    // Root-locale lower-casing keeps language-specific case rules out of the comparison.
    text.toLower(icu::Locale::getRoot());
    icu::UnicodeString out;
    icu::UnicodeString word;
    // A pending word is emitted with one space before it unless it is first, so leading, trailing
    // and repeated white space vanish: " IPHONE  6.9" gives "iphone 6.9".
    auto endWord = [&] {
        if (word.isEmpty()) return;
        if (!out.isEmpty()) out.append(UChar32{' '});
        out.append(word);
        word.remove();
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (u_isUWhiteSpace(c))
            endWord();
        else
            word.append(c);
        i = text.moveIndex32(i, 1);
    }
    endWord();
    return Icu::utf8(out);
}

AssetDisplays AssetCatalog::operator[](AssetKind kind) const {
    // The kind's wire word names the catalog member; a missing member gives an empty list.
    return AssetDisplays{kind, displays(AssetKinds::wire(kind))};
}

std::vector<AssetDisplay> AssetCatalog::displays(std::string_view name) const {
    auto it = kinds.find(std::string(name));
    if (it == kinds.end()) return {};
    return it->second;
}

AssetCatalog AssetCatalog::decode(const Json& j) {
    if (!j.is_object()) json_detail::fail("an object", "");
    // Every top-level member is decoded as a list of displays, including members no kind uses.
    return AssetCatalog{decodeValue<std::map<std::string, std::vector<AssetDisplay>>>(j)};
}

// Explicit instantiations behind the header's extern declarations, for image and video specs.
template std::optional<ImageSpec> AssetDisplay::spec<ImageSpec>(std::int64_t, std::int64_t, bool) const;
template std::optional<VideoSpec> AssetDisplay::spec<VideoSpec>(std::int64_t, std::int64_t, bool) const;
template std::optional<SpecMatch<ImageSpec>> AssetDisplays::sized<ImageSpec>(std::int64_t, std::int64_t) const;
template std::optional<SpecMatch<VideoSpec>> AssetDisplays::sized<VideoSpec>(std::int64_t, std::int64_t) const;

} // namespace morvu
