#include "MorvuCLI/TestFlight/GroupsText.h"

#include <cstdint>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/TestFlight/BuildText.h"

namespace morvu::TestFlightText {

std::vector<std::string> groups(const std::vector<TesterGroup>& groups, const TextStyle& style, Clock::Moment now) {
    std::vector<std::int64_t> counts;
    counts.reserve(groups.size());
    for (const auto& group : groups) counts.push_back(group.testers);
    const auto labels = lined(counts, "tester", "testers");

    std::vector<std::vector<std::string>> table;
    table.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& group = groups[i];
        std::vector<std::string> notes;
        if (group.publicLink) notes.emplace_back("public link");
        if (group.autoDistribution) notes.push_back("each new build since " + day(group.autoDistribution->since, now));
        if (group.morvu) notes.emplace_back("morvu's group");
        std::string joined;
        for (const auto& note : notes) joined += (joined.empty() ? "" : " \u00B7 ") + note;
        // A name is one cell of one line: a line break or a tab shows as a space, and no other
        // control character stays in it.
        table.push_back({Unicode::onOneLine(group.name.value_or(group.groupId)),
                         group.internal ? "internal" : "external", labels[i], style.dim(joined)});
    }
    return rows(table);
}

} // namespace morvu::TestFlightText
