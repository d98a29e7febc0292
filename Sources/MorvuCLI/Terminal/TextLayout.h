#pragma once
// The page layout every renderer shares. Results are lists of lines without line breaks;
// the caller joins them with line feeds. Every title, label, value and line laid out here is
// shown through TextStyle::shownOnOneLine (before the layout styles it), so outside text can't
// work the terminal, and a line break in it can't end its line and start another, whichever
// renderer passes it in. A renderer that shows a text over several lines splits it itself and
// hands in each line; a value of `labelled` is the one text the layout splits.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::TextLayout {

using Lines = std::vector<std::string>;

// Label and value lines with the values aligned in one column, two spaces after the longest
// label. A value of several lines (split at line feeds, CR LF as one) continues under its first
// line; any other line break or tab in a line shows as a space.
Lines labelled(const std::vector<std::pair<std::string, std::string>>& pairs, TextStyle style);

// What `section` does with an empty line among its lines: indent it like any other, or keep it
// empty (for lines that are blocks with empty lines between them).
enum class EmptyLines { indented, kept };

// The title in bold, then each line indented by two spaces.
Lines section(std::string_view title, const Lines& lines, TextStyle style, EmptyLines empty = EmptyLines::indented);

// The non-empty blocks with exactly one empty line between two of them. A renderer that builds
// its lines itself returns them through here, one block, so they are shown through the filter.
Lines joined(const std::vector<Lines>& blocks);

// A card: the bold title with the dimmed identifiers ending flush with the widest body line
// (or three spaces after the title when the body is narrower), an empty line, and the
// joined sections. With no body lines, the header alone.
Lines page(std::string_view title, std::string_view ids, const std::vector<Lines>& sections, TextStyle style);

// The text followed by spaces up to the visible width; a longer text is returned whole.
std::string pad(std::string_view text, std::size_t width);

// The line without the spaces that padding left at its end (other white space stays).
std::string withoutTrailingSpaces(std::string_view line);

} // namespace morvu::TextLayout
