/*
 * Presents the What's New list in two forms. For people it is aligned columns with a coloured dot
 * per state; for machine output it is a plain Table of every field. It also writes the message
 * shown after an upload, which ends with the suggested next command.
 */
#include "MorvuCLI/Kit/WhatsNewText.h"

#include <optional>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::MorvuKitText {

std::vector<std::string> pages(const WhatsNewList& list, TextStyle style) {
    // An empty list prints two lines instead of columns and the closing note.
    if (list.pages.empty())
        return {"No pages yet.", style.dim("Upload one with morvu kit whats-new upload <folder> --version <version>.")};
    std::vector<Columns::Row> rows;
    for (const auto& page : list.pages) {
        // A cell is one line: a line break or a tab in the service's text shows as a space.
        const std::string version = Unicode::onOneLine(page.version);
        std::string mark;
        std::string state;
        // The status is compared exactly. "live" gets a green filled dot, and "scheduled" gets an
        // amber one with the version in its state text. Any other status, "draft" among them, gets
        // a dim hollow dot and its own word put on one line.
        if (page.status == "live") {
            mark = style.green("\u25CF");
            state = "live";
        } else if (page.status == "scheduled") {
            mark = style.amber("\u25CF");
            state = "published once " + version + " is out";
        } else {
            mark = style.dim("\u25CB");
            state = Unicode::onOneLine(page.status);
        }
        // The fourth cell is empty when TestFlight doesn't show the page.
        rows.push_back({mark + " " + Format::platform(page.platform), version, state,
                        page.testFlight ? "in TestFlight" : ""});
    }
    std::vector<std::string> lines = Columns::lines(rows);
    // The blank line sets the note apart from the rows.
    lines.emplace_back();
    lines.push_back(style.dim("Each page goes by its version (and --platform macos for the Mac's)."));
    return lines;
}

Table pagesTable(const WhatsNewList& list) {
    Table table;
    table.header = {"Platform", "Version", "Status", "TestFlight", "Address", "Page ID"};
    for (const auto& page : list.pages)
        table.rows.push_back({page.platform, page.version, page.status, page.testFlight ? "yes" : "no", page.url,
                              page.id.text});
    return table;
}

std::string pageUploaded(std::string_view platform, std::string_view version, bool draft, TextStyle style) {
    const std::string name = "the " + Format::version(platform, std::string(version), std::nullopt) + " page";
    // Only a platform other than "ios" adds the option, so macOS gives "--platform macos" and iOS
    // gives none.
    const std::string options = platform != "ios" ? "--platform " + std::string(platform) : "";
    const std::string hint =
        "Next: morvu " + Next::words("kit whats-new testflight", {version, "on"}, options);
    // A draft gets a single line before the hint. A published page also gets the dim note about
    // sign-ins.
    if (draft) return "\u2713 Uploaded " + name + " as a draft.\n" + hint;
    return "\u2713 Uploaded " + name + ", published once " + std::string(version) + " is out.\n" +
           style.dim("A sign-in that asks about every change keeps it a draft, to publish by hand.") + "\n" + hint;
}

} // namespace morvu::MorvuKitText
