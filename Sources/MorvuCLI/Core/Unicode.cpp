/*
 * Byte-level helpers for UTF-8 text: checks, trimming, repair, control-character filtering, case
 * mapping, line splitting, grapheme counting and equality. ASCII-only text takes fast paths that
 * skip ICU, while other text is decoded with ICU's U8_NEXT and U8_PREV macros or converted to an
 * icu::UnicodeString. lowered and unicodeEqual check for valid UTF-8 before converting, so stray
 * bytes are not read as U+FFFD. lines, nonEmptyLines and lineBreaksAsSpaces all take their idea of
 * a break from lineBreakAt, and onOneLine feeds lineBreaksAsSpaces into withoutControls.
 */
#include "MorvuCLI/Core/Unicode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace morvu::Unicode {

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

std::string_view trimmed(std::string_view text, bool (*drop)(char32_t)) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    // U8_NEXT and U8_PREV give a negative code point for bytes that are not UTF-8.
    auto dropped = [drop](UChar32 c) { return c >= 0 && drop(static_cast<char32_t>(c)); };
    std::int32_t start = 0;
    // Walks forward one code point at a time and stops at the first one kept or not decodable. For
    // "  é " with isWhiteSpace, start moves 0, 1, 2 and stops at é, the backward walk moves end
    // from 5 to 4, and the result is the two bytes of "é".
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (!dropped(c)) break;
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        // Passing start as the lower bound keeps the backward walk from stepping into the part the
        // forward walk already kept.
        U8_PREV(bytes, start, previous, c);
        if (!dropped(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

bool isWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    // Text longer than an int32 index can reach is called invalid rather than checked.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

std::string withValidUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size() + 8);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The length is capped so U8_NEXT's int32 indexes stay in range; any bytes past the cap get a
    // single U+FFFD after the loop.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t at = 0;
    while (at < length) {
        const std::int32_t start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        // Each ill-formed sequence U8_NEXT steps over becomes one U+FFFD, and each decoded code
        // point is copied as its original bytes. For example, "a\xFFb" gives "a", U+FFFD, "b".
        if (c < 0)
            out += replacement;
        else
            out.append(text.data() + start, static_cast<std::size_t>(at - start));
    }
    if (text.size() > static_cast<std::size_t>(length)) out += replacement; // past what one pass can index
    return out;
}

namespace {

// The length of the control character starting at `at`, or 0 when there is none.
std::size_t controlAt(std::string_view text, std::size_t at) {
    auto c = static_cast<unsigned char>(text[at]);
    // C0 and DEL are one byte. A 0xC2 in the last position has no second byte to test and counts
    // as no control.
    if (c < 0x20 || c == 0x7f) return 1;
    // The C1 controls U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    if (c == 0xc2 && at + 1 < text.size()) {
        auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

} // namespace

std::string withoutControls(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t width = controlAt(text, i);
        // `kept` only rescues one-byte controls; two-byte C1 controls are always removed. Other
        // bytes are copied one at a time, so multi-byte characters pass through unchanged.
        if (width == 0 || (width == 1 && kept.find(text[i]) != std::string_view::npos)) {
            out += text[i];
            ++i;
        } else {
            i += width;
        }
    }
    return out;
}

bool hasControls(std::string_view text, std::string_view allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t width = controlAt(text, i);
        // Every C1 control counts, since `allowed` is compared only with single bytes.
        if (width == 2 || (width == 1 && allowed.find(text[i]) == std::string_view::npos)) return true;
    }
    return false;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = asciiLower(c);
    return out;
}

std::string lowered(std::string_view text) {
    // Invalid UTF-8 also gets only ASCII lowering, so its bytes keep their values.
    if (isAscii(text)) return asciiLowered(text);
    // Bytes that aren't UTF-8 would come back as U+FFFD: they are left as they are.
    if (!isValidUtf8(text)) return asciiLowered(text);
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string asciiUppered(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[i]) != asciiLower(prefix[i])) return false;
    return true;
}

// Checking the sizes first turns the prefix test into a comparison of whole strings.
bool equalsCaseless(std::string_view a, std::string_view b) { return a.size() == b.size() && startsWithCaseless(a, b); }

bool isBlank(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

std::size_t graphemeCount(std::string_view utf8) {
    // CR is excluded because CR LF forms one grapheme cluster, which counting bytes would see as
    // two.
    if (isAscii(utf8) && utf8.find('\r') == std::string_view::npos) return utf8.size();
    // A break iterator is not safe to share between threads; keep one per thread.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getUS(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // Without an iterator, the count falls back to code points, which overcounts clusters built
    // from several code points.
    if (!iterator) return static_cast<std::size_t>(text.countChar32());
    iterator->setText(text);
    std::size_t count = 0;
    // first() sets the position to 0, and each later boundary before DONE closes one cluster, so
    // the count equals the number of clusters.
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    // Past the end, the lambda gives 0, which matches none of the bytes tested, so a break cut off
    // at the end of the text is never reported.
    auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned c = byte(0);
    // "\r\n" gives 2; a lone "\r" gives 1.
    if (c == '\r') return byte(1) == '\n' ? 2 : 1;
    if (c >= 0x0A && c <= 0x0D) return 1;
    if (c == 0xC2 && byte(1) == 0x85) return 2;
    if (c == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9)) return 3;
    return 0;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        // For "a\nb\n", this pushes "a" and then "b", and the final push adds "".
        if (std::size_t length = lineBreakAt(text, i)) {
            found.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    // The final push gives the trailing empty line and makes an empty text one empty line.
    found.push_back(text.substr(start));
    return found;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> found = lines(text);
    std::erase_if(found, [](std::string_view line) { return line.empty(); });
    return found;
}

std::string lineBreaksAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t length = lineBreakAt(text, i)) {
            out += ' ';
            i += length;
        } else {
            // Tabs become spaces here; all other controls are left for withoutControls to drop.
            out += text[i] == '\t' ? ' ' : text[i];
            ++i;
        }
    }
    return out;
}

std::string onOneLine(std::string_view text) { return withoutControls(lineBreaksAsSpaces(text)); }

} // namespace morvu::Unicode

namespace morvu {

bool unicodeEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // NFC leaves ASCII unchanged, so two different all-ASCII texts can never be equivalent.
    if (Unicode::isAscii(a) && Unicode::isAscii(b)) return false;
    // ICU would read every stray byte as U+FFFD, and so call different bytes the same text.
    if (!Unicode::isValidUtf8(a) || !Unicode::isValidUtf8(b)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    auto normal = [&](std::string_view s) {
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
        return nfc->normalize(text, status);
    };
    icu::UnicodeString left = normal(a);
    icu::UnicodeString right = normal(b);
    // Both normalize calls share `status`, so a failure in either one makes the texts unequal.
    return U_SUCCESS(status) && left == right;
}

} // namespace morvu
