#include "MorvuCLI/Kit/FlagListText.h"

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Kit/FlagText.h"
#include "MorvuCLI/Kit/KitText.h"

namespace morvu::MorvuKitText {
namespace flaglist_detail {

// A line break or a tab shows as a space, as in every table, rather than running words together;
// filtered here so that a cell of control characters alone is empty, and trimmed as such.
std::string cell(std::string_view text) { return Unicode::onOneLine(text); }

} // namespace flaglist_detail

std::vector<std::string> flags(const FlagList& list, const TextStyle& style, Clock::Moment now) {
    if (list.flags.empty()) return {"No flags yet.", style.dim("Make one with morvu kit flags create <key>.")};
    std::vector<Row> rows{{"  Flag", "Type", "App Store", "TestFlight"}};
    for (const auto& flag : list.flags) {
        // Keys and values come from the service and reach a terminal.
        std::string appStore = flag.off ? "off for everyone" : Format::serve(flag.serve, now);
        std::string testFlight = flag.off          ? "off"
                                 : flag.testFlight ? Format::serve(*flag.testFlight, now)
                                                   : "as the App Store";
        rows.push_back({dot(flag, style, now) + " " + flaglist_detail::cell(flag.key), flaglist_detail::cell(flag.type),
                        flaglist_detail::cell(appStore), flaglist_detail::cell(testFlight)});
    }
    auto lines = table(rows);
    lines.front() = style.dim(lines.front());
    return lines;
}

Table flagsTable(const FlagList& list) {
    Table table{{"Key", "Type", "Off", "App Store", "Percent", "Otherwise", "TestFlight", "Default"}, {}};
    for (const auto& flag : list.flags) {
        table.rows.push_back({
            flag.key,
            flag.type,
            flag.off ? "yes" : "no",
            flag.serve.value.description(),
            flag.serve.percent ? std::to_string(*flag.serve.percent) : "",
            flag.serve.otherwise ? flag.serve.otherwise->description() : "",
            flag.testFlight ? flag.testFlight->value.description() : "",
            flag.defaultValue ? flag.defaultValue->description() : "",
        });
    }
    return table;
}

} // namespace morvu::MorvuKitText
