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

} // namespace morvu::Unicode
