/*
 * Lists an app's flags in one of three forms chosen by the table options: rows, JSON with
 * follow-up commands for each flag, or styled text. Because List is also the flags group's
 * default, these options work on `kit flags` alone.
 */
#include "morvu/Commands/Kit/FlagsList.h"

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Kit/FlagListText.h"
#include "MorvuCLI/Kit/FlagNext.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::commands::kit::flags::list {

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<FlagList>(KitPaths::flags(appId));
    // Rows are checked before JSON, so rows win if both are asked for.
    if (options.rows()) {
        options.printRows(MorvuKitText::flagsTable(answer.value));
        return;
    }
    if (options.json()) {
        std::vector<Next::Commands> each;
        // One set of follow-up commands per flag, in the list's order, built from the flag and the
        // app id.
        for (const auto& flag : answer.value.flags) each.push_back(NextFor::flag(flag, appId));
        // JSON prints the service's body as received, not the parsed value, with the per-flag
        // commands attached.
        printLine(Format::json(answer.body, Next({}, "flags", std::move(each))));
        return;
    }
    // Only the text form gets the current time.
    for (const auto& line : MorvuKitText::flags(answer.value, TextStyle::current(), Clock::now())) printLine(line);
}

Subcommand add(CLI::App& flags, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(flags, "list", "Every flag, with its type and values.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::kit::flags::list
