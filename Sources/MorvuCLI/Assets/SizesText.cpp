/*
 * Renders the catalog's displays kind by kind. For each kind, `kindLines` builds an aligned table
 * of name, most files and dimmed group, and puts each display's sizes under its row, indented.
 * `assetSizes` shows that table alone for one kind, or wraps each kind in a titled section for
 * several. `assetSizesTable` flattens the same data into one row per display.
 */
#include "MorvuCLI/Assets/SizesText.h"

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::SizesText {

namespace sizes_text_detail {

// "Screenshots", "App previews", "Header assets", "Search results assets".
std::string title(AssetKind kind) {
    // Uppers the first character only, so a plural "app previews" becomes "App previews".
    std::string out = AssetKinds::plural(kind);
    out[0] = Unicode::asciiUppered(out.substr(0, 1))[0];
    return out;
}

std::vector<std::string> kindLines(const AssetDisplays& kind, TextStyle style) {
    // A kind with no displays gets this one line and no table.
    if (kind.displays.empty()) return {"Apple's catalog has none now."};
    std::vector<Columns::Row> rows;
    for (const auto& display : kind.displays)
        // Names and groups come from Apple's catalog: shown without control characters.
        rows.push_back({Unicode::onOneLine(display.name), std::to_string(display.max) + " at most",
                        style.dim(Unicode::onOneLine(display.group))});
    const auto tableLines = Columns::lines(rows);
    std::vector<std::string> out;
    // Table lines pair with displays by index, so each display's sizes land right under its own
    // row. The bound on both lists stops at the shorter one.
    for (std::size_t i = 0; i < kind.displays.size() && i < tableLines.size(); ++i) {
        out.push_back(tableLines[i]);
        for (const auto& line : sizes(kind.displays[i])) out.push_back("  " + line);
    }
    return out;
}

} // namespace sizes_text_detail

std::vector<std::string> sizes(const AssetDisplay& display) {
    std::vector<std::string> out;
    if (!display.images.empty()) {
        std::string line;
        for (const auto& spec : display.images) {
            // A separator goes before every image spec but the first, so two specs read "A, B".
            if (!line.empty()) line += ", ";
            line += spec.dimensions.text();
            if (spec.alpha) line += " (alpha)";
        }
        out.push_back(line);
    }
    for (const auto& spec : display.videos) {
        std::string line = spec.dimensions.text() + " video";
        // A video spec whose text is empty gives just its size and " video".
        if (auto text = spec.text(); !text.empty()) line += ", " + text;
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> assetSizes(const AssetCatalog& catalog, std::span<const AssetKind> kinds, TextStyle style) {
    // A single kind needs no title, so its lines come bare.
    if (kinds.size() == 1) return sizes_text_detail::kindLines(catalog[kinds.front()], style);
    std::vector<TextLayout::Lines> sections;
    for (AssetKind kind : kinds)
        sections.push_back(TextLayout::section(sizes_text_detail::title(kind),
                                               sizes_text_detail::kindLines(catalog[kind], style), style));
    return TextLayout::joined(sections);
}

Table assetSizesTable(const AssetCatalog& catalog, std::span<const AssetKind> kinds) {
    Table out{{"Kind", "Display", "Display ID", "At Most", "Sizes"}, {}};
    for (AssetKind kind : kinds) {
        for (const auto& display : catalog[kind].displays) {
            std::string joined;
            // The lines are joined so a display's sizes fit one cell: "A, B" and "C video" give
            // "A, B; C video". Names and groups go in as the catalog gives them, unlike the
            // people's listing, which puts them on one line.
            for (const auto& line : sizes(display)) joined += (joined.empty() ? "" : "; ") + line;
            out.rows.push_back({std::string(AssetKinds::command(kind)), display.name, display.group,
                                std::to_string(display.max), joined});
        }
    }
    return out;
}

} // namespace morvu::SizesText
