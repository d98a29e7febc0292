#pragma once
#include <cstddef>
#include <string>
#include <string_view>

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

} // namespace morvu::Unicode
