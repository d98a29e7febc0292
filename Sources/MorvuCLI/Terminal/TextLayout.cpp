#include "MorvuCLI/Terminal/TextLayout.h"

#include <algorithm>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::TextLayout {

namespace {

// Labels and titles are measured as the terminal gets them, with the escape sequences of any
// styling they carry, so a caller that pre-styles a label gets the gap it measured for.
std::size_t rawLength(std::string_view text) { return Unicode::graphemeCount(TextStyle::forTerminal(text)); }

// The text split at every line feed (a CR LF pair counts as one), keeping empty lines; an empty
// text is one empty line. Any other line break left in a line shows as a space (`oneLine`).
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        std::size_t lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, lineEnd - start));
        start = end + 1;
    }
}

// One line of the layout: whatever a caller hands in, a line break in it shows as a space rather
// than starting a line of its own (which could pass for one of ours), and a tab as a space.
std::string oneLine(std::string_view text) { return TextStyle::shownOnOneLine(text); }

} // namespace

Lines labelled(const std::vector<std::pair<std::string, std::string>>& pairs, TextStyle style) {
    std::vector<std::string> labels;
    labels.reserve(pairs.size());
    std::size_t longest = 0;
    for (const auto& pair : pairs) {
        labels.push_back(oneLine(pair.first));
        longest = std::max(longest, rawLength(labels.back()));
    }
    const std::size_t column = longest + 2;
    const std::string indent(column, ' ');
    Lines result;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // Split before the filter, which keeps line feeds: each line of the value is a line of the
        // layout.
        auto lines = splitLines(pairs[k].second);
        std::string first = style.dim(labels[k]);
        first.append(column - rawLength(labels[k]), ' ');
        first.append(oneLine(lines.front()));
        result.push_back(std::move(first));
        for (std::size_t i = 1; i < lines.size(); ++i) result.push_back(indent + oneLine(lines[i]));
    }
    return result;
}

Lines section(std::string_view title, const Lines& lines, TextStyle style, EmptyLines empty) {
    Lines result;
    result.reserve(lines.size() + 1);
    result.push_back(style.bold(oneLine(title)));
    for (const auto& line : lines)
        result.push_back(line.empty() && empty == EmptyLines::kept ? line : "  " + oneLine(line));
    return result;
}

Lines joined(const std::vector<Lines>& blocks) {
    Lines result;
    for (const auto& block : blocks) {
        if (block.empty()) continue;
        if (!result.empty()) result.emplace_back();
        for (const auto& line : block) result.push_back(oneLine(line));
    }
    return result;
}

Lines page(std::string_view givenTitle, std::string_view givenIds, const std::vector<Lines>& sections,
           TextStyle style) {
    const std::string title = oneLine(givenTitle);
    const std::string ids = oneLine(givenIds);
    Lines body = joined(sections);
    std::size_t widest = 0;
    for (const auto& line : body) widest = std::max(widest, TextStyle::width(line));

    std::string header = style.bold(title);
    if (!ids.empty()) {
        std::size_t taken = rawLength(title) + rawLength(ids);
        std::size_t gap = widest > taken ? std::max<std::size_t>(widest - taken, 3) : 3;
        header.append(gap, ' ');
        header.append(style.dim(ids));
    }
    Lines result;
    result.reserve(body.size() + 2);
    result.push_back(std::move(header));
    if (body.empty()) return result;
    result.emplace_back();
    for (auto& line : body) result.push_back(std::move(line));
    return result;
}

std::string pad(std::string_view text, std::size_t width) {
    std::string result = oneLine(text);
    std::size_t visible = TextStyle::width(result);
    if (visible < width) result.append(width - visible, ' ');
    return result;
}

std::string withoutTrailingSpaces(std::string_view line) {
    std::size_t end = line.find_last_not_of(' ');
    return std::string(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

} // namespace morvu::TextLayout
