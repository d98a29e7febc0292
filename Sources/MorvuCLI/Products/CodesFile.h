#pragma once
// The offer codes App Store Connect hands out come as a text file, a code a line, sometimes with a
// header row or more columns after a comma. Only the count is needed, for the line that reports
// the download.
#include <cstddef>
#include <string_view>

namespace morvu::CodesFile {

// The lines whose first field (before the first comma, blanks trimmed) is made only of ASCII
// capital letters and digits. Header rows ("Code"), quoted fields and lower-case or hyphenated
// values don't count; empty lines are passed over. Never fails.
std::size_t count(std::string_view text);

} // namespace morvu::CodesFile
