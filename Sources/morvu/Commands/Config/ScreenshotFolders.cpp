#include "morvu/Commands/Config/ScreenshotFolders.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Config/LinkFile.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/ValueWords.h"

namespace morvu::commands::config::screenshotFolders {

void printNaming(const Output& output, const std::string& word) {
    if (output.json())
        printLine(Format::json(JsonText::compact(Json{{"screenshotFolders", word}})));
    else
        printLine(word);
}

enum class Naming { names, ids };

struct ScreenshotFolders : Command {
    std::optional<Naming> naming;
    GlobalOptions options;

    void run() override {
        auto [link, file] = linked();
        if (!naming) {
            printNaming(options, folderWord(link.assetFolderIDs()));
            return;
        }
        // Whatever the old word was, even one no command could read, it is replaced.
        bool ids = *naming == Naming::ids;
        std::string word = folderWord(ids);
        // The file is written in its own folder: a link leading out of it is never written, so
        // nothing there is opened to lock it.
        Files::refuseLinkOut(file.parent_path(), file);
        // The link is read again under the lock: a link run meanwhile may have tied the repo to
        // another app, which must not be written back to the one read before.
        const auto lock = Project::lockForChange(file);
        if (lock.warning) options.say(*lock.warning);
        const auto current = linkedAt(file);
        Project::write(ProjectLink{current.appId, current.bundleId, word}, file.parent_path(), lock.deadline);
        if (options.json()) {
            printNaming(options, word);
            return;
        }
        TextStyle style = TextStyle::current();
        std::string example = ids ? "IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE" : "iPhone 6.9";
        printLine(style.line("✓ Set screenshot-folders to " + word + " in " + file.string() + "\n" +
                             style.dim("  assets pull names a display's folder " + example + " now,") + "\n" +
                             style.dim("  and renames the repo's other display folders to match.")));
    }
};

Subcommand add(CLI::App& config) {
    auto folders = std::make_shared<ScreenshotFolders>();
    auto* node = addCommand(config, "screenshot-folders",
                            "How assets pull names a display's folder: names (iPhone 6.9) or ids "
                            "(IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE).",
                            folders);
    node->footer("Every kind's display folders alike: screenshots', app previews', the header's and search "
                 "results'. Either is read whatever this says; assets pull renames the repo's display folders "
                 "to match. Left out, it says which.");
    node->add_option("naming", folders->naming, "names or ids.")
        ->transform(valueWords<Naming>({{"names", Naming::names}, {"ids", Naming::ids}}, LetterCase::exact, {"names", "ids"}))
        ->option_text("names|ids");
    folders->options.add(*node);
    return {node, folders};
}

} // namespace morvu::commands::config::screenshotFolders
