/*
 * Joins the lines with line feeds and prints them in one call; an empty vector passes an empty
 * string to printLine.
 */
#include "morvu/Commands/Kit/KitPagesLines.h"

#include "MorvuCLI/Terminal/Output.h"

namespace morvu::commands::kit::pages {

void printLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    printLine(text);
}

} // namespace morvu::commands::kit::pages
