#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Unicode {

// The number of user-perceived characters (extended grapheme clusters) in UTF-8 text.
// ASCII text without a carriage return is counted without ICU.
std::size_t graphemeCount(std::string_view utf8);

// Whether every byte is ASCII.
bool isAscii(std::string_view text);

// The text without the characters at both ends for which `drop` holds. Bytes that are not
// UTF-8 are never dropped: the trim stops at them, and they are kept as they are.
std::string_view trimmed(std::string_view text, bool (*drop)(char32_t));

// Unicode's White_Space: blanks and line breaks (U+0085, U+2028 and U+2029 included).
bool isWhiteSpace(char32_t c);
// A tab or a space separator (Unicode's Zs, U+00A0 and U+3000 included); no line break.
bool isBlank(char32_t c);

// Whether the bytes are well-formed UTF-8: no overlong forms, surrogates or code points past
// U+10FFFF.
bool isValidUtf8(std::string_view text);

// The text without the UTF-8 byte-order mark (EF BB BF) it starts with, if any: a file's mark
// says how it is encoded and is no part of its text.
std::string_view withoutByteOrderMark(std::string_view text);

// The text with each sequence of bytes that isn't UTF-8 replaced by U+FFFD, so that a name of
// other bytes can be shown and written into JSON; UTF-8 text comes back unchanged.
std::string withValidUtf8(std::string_view text);

// Control characters are C0 (U+0000 to U+001F), DEL and C1 (U+0080 to U+009F). Text from
// elsewhere is shown without them so that it can't move the cursor or restyle the terminal.
// The text without its control characters, except the ASCII ones listed in `kept` (for
// example "\n\t").
std::string withoutControls(std::string_view text, std::string_view kept = {});
// Whether the text holds a control character other than the ASCII ones listed in `allowed`.
bool hasControls(std::string_view text, std::string_view allowed = {});

// Unicode's lower-casing of the whole text, with no language's own rules (the root locale's full
// mappings: "ÉTÉ" gives "été"), as a word typed in any case is sent.
// Text that isn't UTF-8 has only its ASCII letters lowered.
std::string lowered(std::string_view text);

// ASCII letter case only: the words compared this way (header names, schemes, switches, codes)
// are ASCII, and a Unicode fold would match words that the other side tells apart.
char asciiLower(char c);
std::string asciiLowered(std::string_view text);
std::string asciiUppered(std::string_view text);
bool equalsCaseless(std::string_view a, std::string_view b);
bool startsWithCaseless(std::string_view text, std::string_view prefix);

// Line breaks are LF, VT, FF, CR, NEL (U+0085), LS (U+2028) and PS (U+2029); CR LF is one break.
// The length in bytes of the line break that starts at `at` (within the text), or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t at);
// The text's lines split at every line break, empty lines kept: a text ending in a break ends
// with an empty line, and an empty text is one empty line.
std::vector<std::string_view> lines(std::string_view text);
// The text's lines split at every line break, empty lines left out.
std::vector<std::string_view> nonEmptyLines(std::string_view text);
// The text on one line: each line break (CR LF as one) and each tab becomes one space, every
// other byte stays. A row of a table or a title shows outside text this way before the filter
// takes the control characters, so that no break of it joins two words or ends the line.
std::string lineBreaksAsSpaces(std::string_view text);
// Outside text for one line of a page: its line breaks and tabs as spaces, then its other control
// characters removed by the one filter (withoutControls).
std::string onOneLine(std::string_view text);

} // namespace morvu::Unicode

namespace morvu {

// Whether two texts are the same Unicode text: canonically equivalent forms (a precomposed
// letter and the letter with a combining mark) are equal. Bytes that aren't UTF-8 are equal only
// to the same bytes.
bool unicodeEqual(std::string_view a, std::string_view b);

} // namespace morvu
