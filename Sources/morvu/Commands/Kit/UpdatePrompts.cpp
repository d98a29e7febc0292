/*
 * Builds the update-prompts group. A View command fetches the app's update policy and prints it as
 * the raw JSON body or as styled lines, and it also serves as the group's default. The policy and
 * words subcommands are added after it. The footer is set only once all of them exist.
 */
#include "morvu/Commands/Kit/UpdatePrompts.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Kit/UpdatePromptPolicy.h"
#include "MorvuCLI/Kit/UpdatePromptText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Kit/KitPagesLines.h"
#include "morvu/Commands/Kit/UpdatePromptsPolicy.h"
#include "morvu/Commands/Kit/UpdatePromptsWords.h"
#include "morvu/Frame/AppCommand.h"

namespace morvu::commands::kit::updatePrompts {

struct View : AppCommand<GlobalOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<UpdatePolicy>(KitPagesPaths::updates(appId));
        // --json prints the service's body as received; the parsed value feeds only the text form.
        if (options.json()) return printLine(Format::json(answer.body));
        pages::printLines(MorvuKitText::updatePrompts(answer.value, TextStyle::current(), Clock::now()));
    }
};

Subcommand add(CLI::App& kit) {
    auto view = std::make_shared<View>();
    const auto [prompts, group] = addFamilyWithDefault(
        kit, "update-prompts", "An app's update prompts: the latest version, the minimum, and the messages.", view);
    // The same View instance is both the group's default and the `view` subcommand, so both share
    // one set of options.
    CLI::App* node = addCommand(*prompts, "view", "The update prompts' policy for each platform.", view);
    view->add(*node);
    node->group(""); // the default: reached alone or by its word, not listed
    // view is recorded first, then minimum and strict, then language and message, matching the
    // order the add functions return them.
    group->subcommands = {{node, view}};
    for (auto& change : policy::add(*prompts)) group->subcommands.push_back(change);
    for (auto& change : words::add(*prompts)) group->subcommands.push_back(change);

    // Set last: subcommands made after it would show the group's discussion as their own.
    prompts->footer("morvu kit update-prompts alone shows the policy for each platform.");
    return {prompts, group};
}

} // namespace morvu::commands::kit::updatePrompts
