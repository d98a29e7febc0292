/*
 * Shows which of MorvuKit's products have checked in for the resolved app. It signs in, fetches
 * the kit state from the app's kit path, then prints one of two things: with --json, the service's
 * body as it came; otherwise, text lines made from the decoded app state, the current text style
 * and the current time. `add` registers the command under kit and keeps it out of the listed
 * subcommands.
 */
#include "morvu/Commands/Kit/View.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Kit/CheckInsText.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::commands::kit::view {

void View::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<MorvuKitState>(KitPaths::morvuKit(appId));
    if (options.json()) {
        printLine(Format::json(answer.body, Next{}));
        return;
    }
    for (const auto& line : MorvuKitText::products(answer.value.app, TextStyle::current(), Clock::now())) printLine(line);
}

Subcommand add(CLI::App& kit, const std::shared_ptr<View>& view) {
    CLI::App* node = addCommand(kit, "view", "Which of MorvuKit's products have checked in from the app, and when.", view);
    node->group(""); // the default: not listed among the subcommands
    view->add(*node);
    return {node, view};
}

} // namespace morvu::commands::kit::view
