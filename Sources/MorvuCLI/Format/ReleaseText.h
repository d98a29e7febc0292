#pragma once
// Text renderers for versions, version changes, languages, categories, events and asset sizes.
// They fetch nothing and never fail; each returns lines (or one text) for the caller to print.
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::ReleaseText {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Aligned columns; empty cells at the end of a row are dropped so no line ends in blanks.
Lines table(const Rows& rows);

} // namespace morvu::ReleaseText
