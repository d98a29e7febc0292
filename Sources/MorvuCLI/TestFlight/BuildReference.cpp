/*
 * Parses a build name typed by a user into a version, a number or an ID, and matches it against a
 * build list. It also compares versions by their numeric parts and computes the next build number.
 * The helpers split text on dots or spaces and read decimal integers without overflow. isNumber
 * accepts any character with a Unicode numeric type, but only ASCII digits give values for
 * comparing and counting.
 */
#include "MorvuCLI/TestFlight/BuildReference.h"

#include <cstdint>
#include <limits>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace buildReferenceDetail {

// Pieces between dots, empty pieces left out.
std::vector<std::string_view> dotParts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // `<=` gives the last piece, or empty text, a final pass: "1..2." yields {"1","2"}, because
    // empty pieces are skipped.
    while (start <= text.size()) {
        std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) dot = text.size();
        if (dot > start) parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

// A whole decimal integer: an optional sign, then ASCII digits only, within 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view piece) {
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty()) return std::nullopt;
    // Each digit is subtracted, so "-9223372036854775808" can be read even though its positive
    // twin cannot.
    std::int64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Built on the negative side, which holds one more value than the positive side.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, digit, &value))
            return std::nullopt;
    }
    if (negative) return value;
    // The one negative value with no positive counterpart, so "9223372036854775808" is refused
    // here.
    if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -value;
}

std::vector<std::int64_t> numericParts(std::string_view text, std::int64_t unreadable) {
    std::vector<std::int64_t> parts;
    // A piece that isn't a whole number takes the `unreadable` value: "1.beta" with -1 gives {1,
    // -1}.
    for (auto piece : dotParts(text)) parts.push_back(wholeNumber(piece).value_or(unreadable));
    return parts;
}

bool isNumericPiece(std::string_view piece) {
    if (piece.empty()) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
    const auto length = static_cast<std::int32_t>(piece.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        // U8_NEXT sets c negative for an ill-formed UTF-8 sequence, so bad bytes make the piece
        // non-numeric.
        if (c < 0) return false;
        // A piece of non-ASCII numeric characters passes here, yet wholeNumber later reads it as
        // the unreadable value.
        if (u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) == U_NT_NONE) return false;
    }
    return true;
}

std::string replaced(std::string text) {
    for (char& c : text)
        if (c == '(' || c == ')' || c == '/') c = ' ';
    return text;
}

std::vector<std::string> spaceParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        // Runs of spaces give no empty parts.
        if (space > start) parts.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return parts;
}

} // namespace buildReferenceDetail

bool BuildReference::isNumber(std::string_view text) {
    if (text.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        // Unlike dotParts, empty pieces are kept, so "1..2", ".5" and "5." fail because
        // isNumericPiece rejects an empty piece.
        const auto piece = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!buildReferenceDetail::isNumericPiece(piece)) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

BuildReference::BuildReference(std::string_view text) {
    const std::string trimmed(Unicode::trimmed(text, Unicode::isBlank));
    const auto parts = buildReferenceDetail::spaceParts(buildReferenceDetail::replaced(trimmed));
    // "(45)" gives one part, "45", and the trimmed "(45)" isn't numeric, so it becomes an ID.
    if (parts.size() == 2 && isNumber(parts[0]) && isNumber(parts[1])) {
        version = parts[0];
        number = parts[1];
    } else if (isNumber(trimmed)) {
        number = trimmed;
    } else {
        id = trimmed;
    }
}

const ManagedBuild& BuildReference::find(const std::vector<ManagedBuild>& builds,
                                         const std::optional<std::string>& platform) const {
    const ManagedBuild* found = nullptr;
    std::size_t matches = 0;
    for (const auto& build : builds) {
        // Each field that is set must match; the constructor sets either the ID, the number alone,
        // or the version with the number.
        if (id && build.buildId != *id) continue;
        if (number && build.number != *number) continue;
        // Versions are compared by numeric parts, so a name "1.2" matches a build's "1.2.0".
        if (version && !(build.version && sameVersion(build.version, version))) continue;
        if (platform && build.platform != *platform) continue;
        // Only the first match is kept, but counting goes on so a second match can be reported as
        // ambiguous.
        if (matches++ == 0) found = &build;
    }
    if (matches == 1) return *found;
    if (matches == 0)
        throw CLIError(CLIError::Kind::notFound, "No build " + description() + " among the app's newest " +
                                                     std::to_string(builds.size()) + ". morvu builds lists them.");
    throw CLIError(CLIError::Kind::failed,
                   "Several builds are " + description() + ": name its version too (\"1.2 (45)\"), or --platform.");
}

bool BuildReference::sameVersion(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return false;
    auto parts = [](const std::string& text) {
        auto list = buildReferenceDetail::numericParts(text, -1);
        while (list.size() >= 2 && list.back() == 0) list.pop_back();
        return list;
    };
    return parts(*a) == parts(*b);
}

std::string BuildReference::next(const std::vector<std::string>& numbers) {
    std::optional<std::vector<std::int64_t>> greatest;
    for (const auto& number : numbers) {
        // Unreadable pieces count as 0 here, so "45a" ranks as 0.
        auto parts = buildReferenceDetail::numericParts(number, 0);
        // Lexicographic, a proper prefix the smaller; only a strictly greater list replaces.
        if (!greatest || *greatest < parts) greatest = std::move(parts);
    }
    // No numbers, or only empty ones and dots: nothing to count on from.
    if (!greatest || greatest->empty()) return "1";
    // Only the last part rises: a greatest of "1.x" reads {1, 0} and gives "1.1".
    auto& last = greatest->back();
    if (__builtin_add_overflow(last, 1, &last))
        throw CLIError(CLIError::Kind::failed, "The highest build number ends in " +
                                                   std::to_string(std::numeric_limits<std::int64_t>::max()) +
                                                   ", so there is no number after it to build with.");
    std::string out;
    for (std::size_t i = 0; i < greatest->size(); ++i) {
        if (i > 0) out += '.';
        // The output is rebuilt from integers, so leading zeros and signs fall away: after "007"
        // comes "8".
        out += std::to_string((*greatest)[i]);
    }
    return out;
}

std::string BuildReference::description() const {
    if (id) return *id;
    // The constructor sets the number whenever it sets the version; value_or covers a reference
    // built by hand.
    if (version) return *version + " (" + number.value_or("") + ")";
    return number.value_or("");
}

} // namespace morvu
