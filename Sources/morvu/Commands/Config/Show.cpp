/*
 * Implements config show. It reads the link file found from the working folder and prints its app
 * ID, bundle ID and folder naming, either as one compact JSON object or as AppsText's lines. add
 * puts it under config with output options of its own.
 */
#include "morvu/Commands/Config/Show.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Apps/AppsText.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Config/LinkFile.h"

namespace morvu::commands::config::show {

void Show::run() {
    auto [link, file] = linked();
    std::string folders = folderWord(link.assetFolderIDs());
    if (options.json()) {
        Json settings{{"appId", link.appId}, {"bundleId", link.bundleId}, {"screenshotFolders", folders}};
        printLine(Format::json(JsonText::compact(settings)));
        return;
    }
    for (const auto& line : AppsText::config(link, file, folders, TextStyle::current())) printLine(line);
}

Subcommand add(CLI::App& config) {
    auto show = std::make_shared<Show>();
    auto* node = addCommand(config, "show", "The app this repo is linked to, and its settings.", show);
    show->options.add(*node);
    return {node, show};
}

} // namespace morvu::commands::config::show
