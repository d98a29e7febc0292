/*
 * Lists an app's builds in one of three forms, chosen in this order: rows, the service's raw JSON
 * body with follow-up commands added for each build, or styled text lines. Rows get the platform
 * word and text goes through narrowed, while the JSON form always carries every platform the
 * service returned. The options themselves come from PlatformListing.
 */
#include "morvu/Commands/Builds/List.h"

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildListing.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"
#include "morvu/Commands/Builds/BuildTarget.h"

namespace morvu::commands::builds::list {

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = app.resolve(client);
    const auto answer = morvu::builds(client, appId);

    // Rows are checked first, so they win over JSON and text when both could apply.
    if (output.rows()) {
        output.printRows(BuildListing::rows(answer.value, platformWord(platform)));
        return;
    }
    if (output.json()) {
        // The service's own answer, every platform, each build with what can be done with it.
        std::vector<Next::Commands> each;
        // Each build gets its own follow-up commands, in the same order as the builds in the body.
        for (const auto& build : answer.value.builds) each.push_back(NextFor::build(build, appId));
        printLine(Format::json(answer.body, Next({}, "builds", std::move(each))));
        return;
    }
    const auto kept = narrowed(answer.value.builds);
    // The message is printed when nothing survives narrowing, not only when the service returned
    // no builds.
    if (kept.empty()) {
        printLine("No builds yet.");
        return;
    }
    for (const auto& line : TestFlightText::builds(kept, TextStyle::current(), Clock::now())) printLine(line);
}

void add(CLI::App& builds, const std::shared_ptr<List>& list) {
    // The List is made by the caller and passed in shared, so this only registers it and declares
    // its options on the new node.
    list->add(*addCommand(builds, "list", "The app's newest builds on every platform, and where each is.", list));
}

} // namespace morvu::commands::builds::list
