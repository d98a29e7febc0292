/*
 * Carries out the listing text rules. texts() walks the languages in map order and, for each one,
 * runs checkField on every filled field, then the short-name, required-field and beside-primary
 * checks, then keywords(). Each step appends to one vector, so the findings come out in the order
 * of these steps. The helpers in text_checks_detail do the parsing: PCRE2 patterns for placeholder
 * wording, ICU for lower-casing, character clusters and letter/number properties, and a
 * hand-written RFC 3986 reader for web addresses.
 */
#include "MorvuCLI/Listing/TextChecks.h"

// pcre2.h needs the code unit width before it is included; 8 selects the UTF-8 API, whose
// PCRE2_SPTR is a byte pointer, matching the std::string_view texts passed to pcre2_match.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu::TextChecks {

namespace text_checks_detail {

// The fields App Review needs in every language; What's New joins them for an update.
constexpr std::array<ListingField, 4> required{ListingField::name, ListingField::description, ListingField::keywords,
                                               ListingField::supportUrl};
// The fields a translation should have when the primary language has them.
constexpr std::array<ListingField, 4> expected{ListingField::subtitle, ListingField::promotionalText,
                                               ListingField::marketingUrl, ListingField::privacyPolicyUrl};

// Wording that shows a text was never finished: common filler in any letter case, then the
// markers developers leave, in capitals only.
class Placeholder {
public:
    // A pattern that fails to compile leaves code_ null, and find() then reports no match instead
    // of failing; PCRE2_UTF with PCRE2_UCP makes \b and caseless matching work on Unicode letters,
    // not ASCII alone.
    Placeholder(const char* pattern, uint32_t options) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                              PCRE2_UTF | PCRE2_UCP | options, &error, &offset, nullptr);
    }
    ~Placeholder() { pcre2_code_free(code_); }
    // Copying is deleted because two copies would free the same compiled code in their
    // destructors.
    Placeholder(const Placeholder&) = delete;
    Placeholder& operator=(const Placeholder&) = delete;

    // The leftmost match, as written in the text; nothing without one (or for text that isn't
    // UTF-8).
    std::optional<std::string_view> find(std::string_view text) const {
        if (!code_) return std::nullopt;
        // Match data is made for each call and freed by the unique_ptr, so find() stays const and
        // keeps nothing between calls.
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        if (!match) return std::nullopt;
        // The search starts at offset 0 with no options; with PCRE2_UTF set, text that is not
        // valid UTF-8 makes pcre2_match return a negative code, which is read as no match.
        int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.get(), nullptr);
        if (rc < 0) return std::nullopt;
        const PCRE2_SIZE* at = pcre2_get_ovector_pointer(match.get());
        if (at[1] < at[0] || at[1] > text.size()) return std::nullopt;
        return text.substr(at[0], at[1] - at[0]);
    }

private:
    pcre2_code* code_ = nullptr;
};

// Built once on first use. The order matters: checkField stops at the first pattern that matches,
// so caseless filler is reported ahead of a capitalised marker.
const std::array<const Placeholder*, 2>& placeholders() {
    static const Placeholder words(R"(\b(lorem ipsum|placeholder|text here|your text)\b)", PCRE2_CASELESS);
    static const Placeholder markers(R"(\b(TODO|TBD|FIXME)\b)", 0);
    static const std::array<const Placeholder*, 2> all{&words, &markers};
    return all;
}

// An absent field and an empty text are treated alike, so the required and expected checks count
// "" as missing.
bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// The first code point of UTF-8 text; nothing for empty text or a malformed first sequence.
std::optional<char32_t> firstCodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int32_t at = 0;
    UChar32 c = 0;
    // U8_NEXT reads one sequence from offset 0 and sets c negative when it is malformed, e.g. a
    // lone continuation byte.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()), c);
    if (c < 0) return std::nullopt;
    return static_cast<char32_t>(c);
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString u = Icu::ustring(text);
    // The root locale gives language-neutral lower-casing, so the result does not depend on the
    // machine's locale.
    u.toLower(icu::Locale::getRoot());
    return Icu::utf8(u);
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        // Every comma starts a new piece, so n commas give n+1 pieces with empties kept: "a,,b,"
        // gives "a", "", "b" and "", and an empty text gives one empty piece.
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pieces;
}

// The keywords as the App Store reads them: pieces between commas, without the blanks around
// them, lower-cased, empty ones dropped; order and repetitions kept.
std::vector<std::string> keywordList(std::string_view keywords) {
    std::vector<std::string> out;
    for (auto piece : splitAtCommas(keywords)) {
        // Trims, then lower-cases, so " Photo ,photo" gives "photo" twice, which keywords() then
        // reports as repeated.
        auto word = lowercased(Unicode::trimmed(piece, Unicode::isBlank));
        if (!word.empty()) out.push_back(std::move(word));
    }
    return out;
}

// A character that separates the words of a name: one that is neither a letter nor a number,
// judged by its first code point, as people see characters (an accent stays with its letter).
bool separatesWords(UChar32 first) {
    // A code point belongs to a word when it is alphabetic or has any numeric type, so digits and
    // other numerals stay inside words, while spaces, punctuation and symbols split them.
    return !u_hasBinaryProperty(first, UCHAR_ALPHABETIC) &&
           u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) == U_NT_NONE;
}

// The words of a text, lower-cased, split at every character that is neither a letter nor a
// number.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    // Lower-cased before splitting so that the words compare with keywordList's lower-cased
    // keywords.
    icu::UnicodeString u = Icu::ustring(lowercased(text));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // If ICU can't make the iterator, the text yields no words, and the name-repeat warning is
    // then never given.
    if (U_FAILURE(status) || !characters) return out;
    characters->setText(u);
    icu::UnicodeString word;
    int32_t start = characters->first();
    // Steps through grapheme clusters, not code points: each cluster [start, end) is judged by its
    // first code point and appended whole, so "Photo-Lab 2" gives "photo", "lab" and "2", and a
    // letter with a combining accent stays in its word.
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; start = end, end = characters->next()) {
        if (separatesWords(u.char32At(start))) {
            if (!word.isEmpty()) out.push_back(Icu::utf8(word));
            word.remove();
        } else {
            word.append(u, start, end - start);
        }
    }
    // Flushes the last word, which no separator follows.
    if (!word.isEmpty()) out.push_back(Icu::utf8(word));
    return out;
}

bool contains(const std::vector<std::string>& list, std::string_view word) {
    // A linear scan that compares with unicodeEqual instead of byte equality, used both for
    // repeats within the keywords and for matches against the name's words.
    return std::any_of(list.begin(), list.end(), [word](const std::string& item) { return unicodeEqual(item, word); });
}

std::string quotedList(const std::vector<std::string>& items) {
    std::vector<std::string> quoted;
    quoted.reserve(items.size());
    for (const auto& item : items) quoted.push_back("\"" + item + "\"");
    return Format::list(quoted, false);
}

std::string labels(const std::vector<ListingField>& fields) {
    std::vector<std::string> out;
    out.reserve(fields.size());
    for (auto field : fields) out.emplace_back(field.label());
    return Format::list(out, false);
}

Finding finding(Finding::Level level, const char* rule, std::string_view locale, std::string message) {
    return Finding{level, rule, std::string(locale), std::move(message)};
}

// The findings of one field that is not empty: its limit, its form as a web address, and
// placeholder wording.
void checkField(ListingField field, std::string_view text, std::string_view loc, std::vector<Finding>& out) {
    const std::string prefix = std::string(loc) + ": ";
    // Only fields with a limit are measured. The message counts bytes for keywords and characters
    // for every other field, e.g. 104 keyword bytes against 100 reads "keywords are 104 bytes, 100
    // at most."
    if (auto limit = field.limit()) {
        auto length = field.length(text);
        if (length > *limit) {
            std::string message =
                field == ListingField::keywords
                    ? prefix + "keywords are " + std::to_string(length) + " bytes, " + std::to_string(*limit) + " at most."
                    : prefix + std::string(field.label()) + " is " + std::to_string(length) + " characters, " +
                          std::to_string(*limit) + " at most.";
            out.push_back(finding(Finding::Level::error, "limit", loc, std::move(message)));
        }
    }
    // The whole text is repeated in the message so the user sees which value was refused.
    if (field.isURL() && !isWebAddress(text))
        out.push_back(finding(Finding::Level::error, "url", loc,
                              prefix + std::string(field.label()) + " isn't a web address: " + std::string(text)));
    for (const auto* placeholder : placeholders()) {
        if (auto match = placeholder->find(text)) {
            out.push_back(finding(Finding::Level::warning, "placeholder", loc,
                                  prefix + std::string(field.label()) + " has \"" + std::string(*match) +
                                      "\", which reads as placeholder text."));
            // At most one placeholder warning per field: the first pattern that matches ends the
            // loop, and only its leftmost match is quoted.
            break;
        }
    }
}

// --- web addresses (RFC 3986, with UTF-8 text allowed where an address would percent-encode it) ---

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Whether every character of `part` is unreserved, a sub-delimiter, one of `extra`, a "%" and two
// hexadecimal digits, or a byte of non-ASCII UTF-8 text.
bool allowedChars(std::string_view part, std::string_view extra) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        // Every byte at or above 0x80 passes, so non-ASCII UTF-8 is taken unencoded; isWebAddress
        // checks first that the whole text is valid UTF-8.
        if (static_cast<unsigned char>(c) >= 0x80 || isUnreserved(c) || isSubDelim(c) ||
            extra.find(c) != std::string_view::npos)
            continue;
        // A "%" needs two hex digits after it inside `part`: "%2F" passes, while "%2" or "%G1" is
        // refused; once checked, the two digits are skipped.
        if (c == '%' && i + 2 < part.size() && isHex(part[i + 1]) && isHex(part[i + 2])) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

bool isHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // A bracketed host is an IP literal holding only hex digits, ":" and ".", so "[::1]"
        // passes and "[]" is refused for its length.
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!isHex(c) && c != ':' && c != '.') return false;
        return true;
    }
    // A registered name takes the common characters with nothing extra, so "exa mple.com" is
    // refused for its space and "bücher.de" passes.
    return allowedChars(host, "");
}

} // namespace text_checks_detail

bool isWebAddress(std::string_view text) {
    using namespace text_checks_detail;
    // Checked first because allowedChars lets every non-ASCII byte through.
    if (!Unicode::isValidUtf8(text)) return false;
    // The scheme: a letter, then letters, digits, "+", "-" or ".", up to the first ":".
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(text[0])) return false;
    std::string_view scheme = text.substr(0, colon);
    for (char c : scheme)
        if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    if (!Unicode::equalsCaseless(scheme, "https") && !Unicode::equalsCaseless(scheme, "http")) return false;

    // The authority: "//", then [user "@"] host [":" port], up to the path, query or fragment.
    std::string_view rest = text.substr(colon + 1);
    // The authority is required, so "https:example.com" is refused.
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view after = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

    std::string_view hostPort = authority;
    // rfind takes the last "@", so everything before it is user information, which may also hold
    // ":".
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        if (!allowedChars(authority.substr(0, at), ":")) return false;
        hostPort = authority.substr(at + 1);
    }
    std::string_view host = hostPort;
    std::size_t portColon = hostPort.rfind(':');
    // A colon splits off the port only when no "]" follows it, so the colons of "[::1]" stay in
    // the host while "[::1]:8080" splits at the last one. An empty port passes, e.g.
    // "example.com:".
    if (portColon != std::string_view::npos && hostPort.find(']', portColon) == std::string_view::npos) {
        host = hostPort.substr(0, portColon);
        for (char c : hostPort.substr(portColon + 1))
            if (!isAsciiDigit(c)) return false;
    }
    if (!isHost(host)) return false;

    // Path, query and fragment: only characters an address may hold.
    std::size_t hash = after.find('#');
    // A second "#" would sit inside the fragment, where "#" is not allowed; the rest is then
    // checked with ":@/?#" added to the allowed characters.
    if (hash != std::string_view::npos && after.find('#', hash + 1) != std::string_view::npos) return false;
    return allowedChars(after, ":@/?#");
}

std::vector<Finding> keywords(const LocaleText& text, std::string_view locale) {
    using namespace text_checks_detail;
    std::vector<Finding> out;
    // No keywords means no keyword warnings; a missing field is reported by texts() as required
    // instead.
    if (isEmpty(text.keywords)) return out;
    const std::string& keywords = *text.keywords;
    const std::string prefix = std::string(locale) + ": ";

    auto pieces = splitAtCommas(keywords);
    // splitAtCommas always returns at least one piece, so begin() + 1 stays in range. The first
    // piece is skipped because only what follows a comma counts: "a, b" warns and " a,b" doesn't.
    bool spaced = std::any_of(pieces.begin() + 1, pieces.end(), [](std::string_view piece) {
        auto first = firstCodePoint(piece);
        return first && Unicode::isWhiteSpace(*first);
    });
    if (spaced)
        out.push_back(finding(Finding::Level::warning, "keywords", locale,
                              prefix + "keywords have spaces after commas, which use up bytes of the 100."));

    const auto list = keywordList(keywords);
    std::vector<std::string> seen;
    std::vector<std::string> repeated;
    // Both lists keep first-appearance order, and a repeated word is listed once however often it
    // recurs: "a,b,a,a,b" reports "a" and "b".
    for (const auto& word : list) {
        if (contains(seen, word)) {
            if (!contains(repeated, word)) repeated.push_back(word);
        } else {
            seen.push_back(word);
        }
    }
    if (!repeated.empty())
        out.push_back(finding(Finding::Level::warning, "keywords", locale,
                              prefix + "the keywords have " + quotedList(repeated) + " twice."));

    std::string named;
    // Name and subtitle are joined by a space so that no word runs from one into the other; an
    // absent one is skipped.
    for (const auto* part : {&text.name, &text.subtitle}) {
        if (!*part) continue;
        if (!named.empty()) named += ' ';
        named += **part;
    }
    const auto nameWords = words(named);
    std::vector<std::string> fromName;
    // Each keyword is compared whole with the name's single words, so "photo lab" never matches,
    // and a keyword is listed as often as it occurs: "photo,photo" with the name "Photo Lab" lists
    // "photo" twice.
    for (const auto& word : list)
        if (contains(nameWords, word)) fromName.push_back(word);
    if (!fromName.empty())
        out.push_back(finding(Finding::Level::warning, "keywords", locale,
                              prefix + "the keywords repeat " + quotedList(fromName) +
                                  " from the name or subtitle, which the App Store searches anyway."));
    return out;
}

std::vector<Finding> texts(const std::map<std::string, LocaleText>& texts, const std::optional<std::string>& primary,
                           bool update) {
    using namespace text_checks_detail;
    std::vector<Finding> out;
    const LocaleText* primaryText = nullptr;
    // A primary that is absent, or has no entry in `texts`, turns the beside-primary check off.
    if (primary) {
        auto it = texts.find(*primary);
        if (it != texts.end()) primaryText = &it->second;
    }

    for (const auto& [loc, text] : texts) {
        const std::string prefix = loc + ": ";
        for (auto field : ListingField::allCases())
            if (!isEmpty(text[field])) checkField(field, *text[field], loc, out);

        // Counts grapheme clusters, so one letter with a combining accent is still a single
        // character and is refused.
        if (!isEmpty(text.name) && Unicode::graphemeCount(*text.name) < 2)
            out.push_back(finding(Finding::Level::error, "limit", loc, prefix + "name is under 2 characters."));

        std::vector<ListingField> lacking;
        for (auto field : required)
            if (isEmpty(text[field])) lacking.push_back(field);
        if (update && isEmpty(text.whatsNew)) lacking.push_back(ListingField::whatsNew);
        // One error finding names every lacking field, What's New included for an update, instead
        // of one finding for each field.
        if (!lacking.empty())
            out.push_back(finding(Finding::Level::error, "required", loc,
                                  prefix + "no " + labels(lacking) + ", which App Review needs."));

        // The primary is not compared with itself, and a translation is warned only about expected
        // fields that the primary fills, never about required ones, which the check above covers.
        if (primaryText && loc != *primary) {
            std::vector<ListingField> missing;
            for (auto field : expected)
                if (!isEmpty((*primaryText)[field]) && isEmpty(text[field])) missing.push_back(field);
            if (!missing.empty())
                out.push_back(finding(Finding::Level::warning, "missing", loc,
                                      prefix + "no " + labels(missing) + ", which " + *primary + " has."));
        }

        // keywords() runs last, so its warnings follow the other findings of the same language.
        auto found = keywords(text, loc);
        out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return out;
}

} // namespace morvu::TextChecks
