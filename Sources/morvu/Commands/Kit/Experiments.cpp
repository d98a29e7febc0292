/*
 * Builds the `kit experiments` family. Its default action and its `list` subcommand share one
 * command object, which fetches the app's experiments. The three change subcommands follow it in
 * the group's subcommand list.
 */
#include "morvu/Commands/Kit/Experiments.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Kit/ExperimentList.h"
#include "MorvuCLI/Kit/ExperimentText.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Kit/ExperimentChanges.h"
#include "morvu/Commands/Kit/KitPagesLines.h"
#include "morvu/Frame/AppCommand.h"

namespace morvu::commands::kit::experiments {

struct List : AppCommand<TableOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<ExperimentList>(KitPagesPaths::experiments(appId));
        // Row formats are checked first, then JSON, and text is the fallback; each earlier branch
        // returns so only one output prints.
        if (options.rows()) return options.printRows(MorvuKitText::experimentsTable(answer.value));
        // JSON prints the response body as received.
        if (options.json()) return printLine(Format::json(answer.body));
        pages::printLines(MorvuKitText::experiments(answer.value, TextStyle::current()));
    }
};

Subcommand add(CLI::App& kit) {
    auto list = std::make_shared<List>();
    // The same `list` object serves as the family's default and as its `list` subcommand, so both
    // run the same code.
    const auto [experiments, group] = addFamilyWithDefault(kit, "experiments", "An app's experiments and their results.", list);
    CLI::App* node = addCommand(*experiments, "list", "Every experiment: running, waiting or ended, with each variant's results.", list);
    list->add(*node);
    // The list replaces any subcommands the group held, with `list` put first and the change
    // commands appended after it in their returned order.
    group->subcommands = {{node, list}};
    for (auto& change : changes::add(*experiments)) group->subcommands.push_back(change);
    return {experiments, group};
}

} // namespace morvu::commands::kit::experiments
