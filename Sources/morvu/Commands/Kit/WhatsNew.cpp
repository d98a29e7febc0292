/*
 * Builds the kit `whats-new` family. One List instance is both the family's default and the
 * explicit `list` subcommand, and it is followed by `upload` and the four page changes. List
 * fetches the app's page list once, then prints it as table rows, as raw JSON, or as styled page
 * lines.
 */
#include "morvu/Commands/Kit/WhatsNew.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Kit/WhatsNewList.h"
#include "MorvuCLI/Kit/WhatsNewText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Kit/KitPagesLines.h"
#include "morvu/Commands/Kit/WhatsNewPageChanges.h"
#include "morvu/Commands/Kit/WhatsNewUpload.h"
#include "morvu/Frame/AppCommand.h"

namespace morvu::commands::kit::whatsNew {

struct List : AppCommand<TableOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<WhatsNewList>(KitPaths::whatsNew(appId));
        // Rows are checked before JSON, so rows win if both are asked for.
        if (options.rows()) return options.printRows(MorvuKitText::pagesTable(answer.value));
        if (options.json()) return printLine(Format::json(answer.body));
        pages::printLines(MorvuKitText::pages(answer.value, TextStyle::current()));
    }
};

Subcommand add(CLI::App& kit) {
    auto list = std::make_shared<List>();
    // The same `list` object runs when `whats-new` is given alone, so the bare group and `list`
    // fill the same parsed options.
    const auto [whatsNew, group] = addFamilyWithDefault(kit, "whats-new", "An app's What's New pages.", list);
    CLI::App* node = addCommand(*whatsNew, "list", "Every page: live, scheduled, draft or earlier.", list);
    list->add(*node);
    // The group's subcommands keep this order: list, upload, then the page changes in the order
    // pageChanges::add returns them.
    group->subcommands = {{node, list}, upload::add(*whatsNew)};
    for (auto& change : pageChanges::add(*whatsNew)) group->subcommands.push_back(change);
    return {whatsNew, group};
}

} // namespace morvu::commands::kit::whatsNew
