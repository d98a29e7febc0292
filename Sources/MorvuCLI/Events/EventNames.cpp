/*
 * Normalises typed words for event badges, purposes and priorities by lower-casing them and
 * keeping only letters. Each word is matched in that plain form against the known tables. Service
 * values are turned back into words with spaces for people to read. ASCII input takes a plain byte
 * loop; anything else goes through ICU.
 */
#include "MorvuCLI/Events/EventNames.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::EventNames {

namespace {

// Hyphens become spaces, so "a-b" reads as "a b".
std::string spaced(std::string_view word) {
    std::string out(word);
    for (auto& c : out)
        if (c == '-') c = ' ';
    return out;
}

// Lower-cases with the root locale, then keeps each whole character cluster whose first code point
// is alphabetic, so marks joined to a letter stay with it.
std::string plainUnicode(std::string_view word) {
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
    text.toLower(icu::Locale::getRoot());
    // A break iterator is not safe to share between threads; keep one per thread.
    thread_local std::unique_ptr<icu::BreakIterator> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // When ICU can't build the iterator this yields null, and the per-code-point fallback
        // below is used.
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    icu::UnicodeString kept;
    if (characters) {
        characters->setText(text);
        int32_t start = characters->first();
        for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; start = end, end = characters->next())
            if (u_hasBinaryProperty(text.char32At(start), UCHAR_ALPHABETIC)) kept.append(text, start, end - start);
    } else {
        // Tests and keeps alphabetic code points one at a time.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
            if (u_hasBinaryProperty(text.char32At(i), UCHAR_ALPHABETIC)) kept.append(text.char32At(i));
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

} // namespace

std::string plain(std::string_view word) {
    // Keeps ASCII letters only, lower-cased: "Live-Event 2" becomes "liveevent".
    if (!Unicode::isAscii(word)) return plainUnicode(word);
    std::string out;
    for (char c : word) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z') out += c;
    }
    return out;
}

std::optional<std::string> badge(std::string_view word) {
    std::string given = plain(word);
    // Returns the plain form of the typed word, which equals the matching entry's plain form.
    for (auto b : badges)
        if (plain(b) == given) return given;
    return std::nullopt;
}

std::optional<std::string> purpose(std::string_view word) {
    std::string given = plain(word);
    // A word matches on the plain form of a typed entry or on the service value itself, and the
    // service value is returned.
    for (auto [typed, value] : purposes)
        if (plain(typed) == given || value == given) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> priority(std::string_view word) {
    std::string given = plain(word);
    // "High" or "NOR-MAL" pass as "high" and "normal"; anything else gives nothing.
    if (given == "high" || given == "normal") return given;
    return std::nullopt;
}

std::string badgeWords(std::string_view value) {
    // Finds the badge whose plain form is the value and gives it with spaces; an unknown value is
    // returned as it is.
    for (auto b : badges)
        if (plain(b) == value) return spaced(b);
    return std::string(value);
}

std::string purposeWords(std::string_view value) {
    // The reverse of `purpose`: the typed entry for a service value, spaced; an unknown value is
    // returned as it is.
    for (auto [typed, service] : purposes)
        if (service == value) return spaced(typed);
    return std::string(value);
}

} // namespace morvu::EventNames
