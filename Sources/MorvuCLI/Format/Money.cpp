#include <map>
#include <mutex>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {
namespace {

bool isDirectionMark(UChar32 c) { return c == 0x200E || c == 0x200F || c == 0x061C; }

// Characters that are not part of a currency sign: horizontal white space, direction marks,
// decimal digits and the separators of numbers.
bool notOfSign(UChar32 c) {
    return u_isblank(c) || isDirectionMark(c) || u_charType(c) == U_DECIMAL_DIGIT_NUMBER || c == '.' || c == ',' ||
           c == '\'' || c == 0x2019;
}

// White space as regular expressions mean it (\s): tab, line feed, form feed, carriage return and
// every Unicode separator, among them the no-break space ICU writes after a currency code.
bool isSpace(UChar32 c) {
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r') return true;
    auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::vector<UChar32> scalars(std::string_view text) {
    std::vector<UChar32> out;
    int32_t i = 0, length = static_cast<int32_t>(text.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        out.push_back(c);
    }
    return out;
}

std::string utf8Of(const std::vector<UChar32>& scalars) {
    std::string out;
    for (UChar32 c : scalars) {
        char buffer[U8_MAX_LENGTH];
        int32_t n = 0;
        UBool failed = false;
        U8_APPEND(buffer, n, U8_MAX_LENGTH, c, failed);
        if (!failed) out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Removes every occurrence of `code` together with the white space on either side of it.
std::string cutOut(std::string_view text, std::string_view code) {
    if (code.empty()) return std::string(text);
    std::string out;
    const char* s = text.data();
    int32_t length = static_cast<int32_t>(text.size());
    int32_t from = 0;
    while (from < length) {
        std::size_t found = text.find(code, static_cast<std::size_t>(from));
        if (found == std::string_view::npos) {
            out.append(text.substr(static_cast<std::size_t>(from)));
            break;
        }
        int32_t start = static_cast<int32_t>(found);
        while (start > from) {
            int32_t before = start;
            UChar32 c;
            U8_PREV(s, from, before, c);
            if (!isSpace(c)) break;
            start = before;
        }
        out.append(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(start - from)));
        int32_t end = static_cast<int32_t>(found + code.size());
        while (end < length) {
            int32_t after = end;
            UChar32 c;
            U8_NEXT(s, after, length, c);
            if (!isSpace(c)) break;
            end = after;
        }
        from = end;
    }
    return out;
}

// The currency's own sign and whether its home writes it after the number.
struct OwnSign {
    std::string sign; // empty: leave the text as it is
    bool after = false;
};

OwnSign ownSignOf(std::string_view code) {
    OwnSign result;
    auto narrow = Icu::narrowOne(code);
    if (!narrow) return result;
    std::vector<UChar32> kept;
    for (UChar32 c : scalars(*narrow))
        if (!notOfSign(c)) kept.push_back(c);
    std::string sign = utf8Of(kept);
    if (sign.empty() || sign == code || sign.find('$') != std::string::npos) return result;

    // The home locale of the currency: the likely locale of its country's region code.
    std::string tag = "und-" + std::string(code.substr(0, 2));
    auto home = Icu::oneIn(code, Icu::likely(tag));
    std::optional<UChar32> last;
    if (home) {
        for (UChar32 c : scalars(*home))
            if (!u_isblank(c) && !isDirectionMark(c)) last = c;
    }
    result.sign = std::move(sign);
    result.after = last && u_charType(*last) != U_DECIMAL_DIGIT_NUMBER;
    return result;
}

// The sign depends only on the code and the user's locale, so it is worked out once for each.
OwnSign cachedOwnSign(std::string_view code) {
    static std::mutex mutex;
    static std::map<std::string, OwnSign, std::less<>> known;
    std::string key = std::string(code) + '\n' + icu::Locale::getDefault().getName();
    std::lock_guard lock(mutex);
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, ownSignOf(code)).first;
    return found->second;
}

} // namespace

std::string withOwnSign(std::string_view text, std::string_view code) {
    if (text.find(code) == std::string_view::npos) return std::string(text);
    OwnSign own = cachedOwnSign(code);
    if (own.sign.empty()) return std::string(text);
    std::string rest = cutOut(text, code);
    if (own.after) return rest + " " + own.sign;
    return own.sign + rest;
}

std::string money(const Decimal& amount, std::string_view code, bool cents) {
    int places = cents || amount.rounded(0, Rounding::halfEven) != amount ? 2 : 0;
    std::string digits = amount.text();
    auto text = Icu::currency(digits, code, places);
    if (!text) {
        // Not a currency code ICU can take: the number with the code before it, as en_US writes
        // the codes it has no sign for.
        std::string number = Icu::fixed(digits, places);
        text = code.empty() ? number : std::string(code) + "\u00A0" + number;
    }
    return withOwnSign(*text, code);
}

} // namespace morvu::Format
