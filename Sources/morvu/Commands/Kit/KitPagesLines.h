#pragma once
// Printing a renderer's lines as the kit's read-only commands do: joined by line feeds, one line
// feed after the last.
#include <string>
#include <vector>

namespace morvu::commands::kit::pages {

void printLines(const std::vector<std::string>& lines);

} // namespace morvu::commands::kit::pages
