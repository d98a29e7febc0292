#include "MorvuCLI/Apps/AppsText.h"

#include <algorithm>

#include "MorvuCLI/Apps/AppStates.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::AppsText {
namespace {

// Approved is green, rejected red and withdrawn a dim hollow dot; waiting, in review and any state
// word the code does not know all fall through to amber.
std::string reviewDot(std::string_view state, TextStyle style) {
    if (state == "approved") return style.green("●");
    if (state == "rejected") return style.red("●");
    if (state == "withdrawn") return style.dim("○");
    return style.amber("●");
}

} // namespace

std::vector<std::string> apps(const std::vector<App>& apps, std::optional<std::int64_t> linked, TextStyle style,
                              Clock::Moment now) {
    // A first pass collects each app's marks so the table knows whether it needs a marks column at
    // all.
    std::vector<std::string> marks;
    for (const auto& app : apps) {
        std::vector<std::string> found;
        if (app.preLaunch) found.emplace_back("pre-launch");
        if (linked && *linked == app.id) found.emplace_back("linked here");
        std::string joined;
        // Only the first mark goes in without a separator, so a pre-launch app linked here reads
        // "pre-launch, linked here".
        for (const auto& mark : found) joined += (joined.empty() ? "" : ", ") + mark;
        marks.push_back(std::move(joined));
    }
    // When any app has a mark, every row gets the column (empty where an app has none), so all
    // rows keep the same cell count.
    bool marked = std::any_of(marks.begin(), marks.end(), [](const std::string& m) { return !m.empty(); });

    std::vector<Columns::Row> rows;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const App& app = apps[i];
        // A cell is one line: a line break or a tab in the service's text shows as a space.
        Columns::Row row{(app.preLaunch ? style.dim("○") : style.green("●")) + " " + Unicode::onOneLine(app.name),
                        app.version ? Unicode::onOneLine(*app.version) : style.dim("–"),
                        style.dim(Unicode::onOneLine(app.bundleId)), style.dim(std::to_string(app.id))};
        // marks[i] lines up with apps[i] because both loops walk apps in the same order.
        if (marked) row.push_back(style.dim(marks[i]));
        rows.push_back(std::move(row));
    }
    // One line an app, in order (the layout keeps every row on one line), its review and release
    // lines under it.
    const std::vector<std::string> tableLines = Columns::laidOut(rows);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        // tableLines[i] is app i's row, and stripping the trailing spaces drops the padding of an
        // empty last cell.
        out.push_back(TextLayout::withoutTrailingSpaces(tableLines[i]));
        for (const auto& reviewing : apps[i].appReview)
            out.push_back("  " + reviewDot(reviewing.state, style) + " " + Unicode::onOneLine(Format::review(reviewing, now)));
        for (const auto& waiting : apps[i].waitingRelease)
            out.push_back("  " + style.green("●") + " " + Unicode::onOneLine(Format::release(waiting, now)));
    }
    return out;
}

std::vector<std::string> config(const ProjectLink& link, const std::filesystem::path& file, std::string_view folders,
                                TextStyle style) {
    std::string naming(folders);
    // An unset assetFolders means the naming shown is the starting value, not one the link file
    // chose.
    if (!link.assetFolders) naming += " " + style.dim("(to start with)");
    auto rows = TextLayout::labelled(
        {{"app", std::to_string(link.appId) + " " + style.dim("(" + Unicode::onOneLine(link.bundleId) + ")")},
         {"screenshot-folders", naming}},
        style);
    // The page title is the link file's name, with its folder under it.
    return TextLayout::page(file.filename().string(), file.parent_path().string(), {rows}, style);
}

} // namespace morvu::AppsText
