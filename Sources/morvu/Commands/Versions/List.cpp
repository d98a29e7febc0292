/*
 * Runs `versions list`, which is also what `versions` alone runs. It fetches the app's store
 * versions once, then prints one of three forms. JSON passes the service's body through whole,
 * with next commands for each version; the table rows and the plain text use the narrowed list.
 * add binds the given List to a new list node and returns the pair.
 */
#include "morvu/Commands/Versions/List.h"

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionText.h"
#include "MorvuCLI/Versions/VersionNext.h"

namespace morvu::commands::versions::list {

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = app.resolve(client);
    const auto answer = storeVersions(client, appId);

    if (output.json()) {
        // The service's own answer, every platform, each version with its next commands.
        std::vector<Next::Commands> each;
        for (const auto& version : answer.value.versions) each.push_back(NextFor::version(version, appId));
        printLine(Format::json(answer.body, Next({}, "versions", std::move(each))));
        return;
    }

    // narrowed is applied only after the JSON branch has returned, so JSON always carries every
    // version.
    const auto kept = narrowed(answer.value.versions);

    if (output.rows()) {
        Table table{{"Platform", "Version", "State", "Build", "Release", "Earliest Release", "Phased", "Version ID"}, {}};
        for (const auto& v : kept) {
            table.rows.push_back({
                v.platform,
                v.version,
                v.state,
                v.build ? v.build->number.value_or("") : "",
                v.releaseType.value_or(""),
                v.earliestReleaseDate ? IsoDate::format(*v.earliestReleaseDate) : "",
                v.phased ? v.phased->state : "",
                v.versionId,
            });
        }
        output.printRows(table);
        return;
    }

    // Reached only for plain text; an empty result prints one line instead of an empty block.
    if (kept.empty()) {
        printLine("No versions yet.");
        return;
    }
    for (const auto& line : VersionText::versions(kept, TextStyle::current(), Clock::now())) printLine(line);
}

Subcommand add(CLI::App& versions, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(versions, "list", "The app's newest versions on every platform, and where each is.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::versions::list
