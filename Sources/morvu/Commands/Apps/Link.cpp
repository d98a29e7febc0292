// morvu link: tying a repo to one of the apps this sign-in covers.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/AppChoice.h"
#include "MorvuCLI/Apps/AppsPaths.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Apps/ProjectApp.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::apps::link {

namespace fs = std::filesystem;

struct Link : Command {
    std::optional<std::string> app;
    GlobalOptions options;

    void run() override {
        Client client = Client::signedIn();
        const auto apps = client.get<AppList>(AppsPaths::apps()).value.apps;
        fs::path root = Project::root(fs::current_path());
        // An ID is looked up like any other text: only the account's own apps can be linked.
        const App& chosen = app ? AppChoice::match(*app, apps) : ProjectApp::of(apps, root);

        // A link file that leads out of the repo is never written, so nothing there is opened to lock it.
        Files::refuseLinkOut(root, root / Project::fileName);
        // Held from the read of the old link to the write of the new one, so that a setting
        // config writes meanwhile is carried over rather than written back to what it was.
        const auto lock = Project::lockForChange(root / Project::fileName);
        if (lock.warning) options.say(*lock.warning);

        // The one setting of the old link survives; an unreadable old file is simply replaced.
        std::optional<std::string> assetFolders;
        try {
            if (auto found = Project::link(root)) assetFolders = found->link.assetFolders;
        } catch (const CLIError&) {
        }
        ProjectLink link{chosen.id, chosen.bundleId, assetFolders};
        Project::write(link, root, lock.deadline);

        if (options.json()) {
            printLine(Format::json(JsonText::compact(encodeValue(link))));
            return;
        }
        TextStyle style = TextStyle::current();
        printLine(style.line("✓ Linked this repo to " + Unicode::onOneLine(chosen.name) + " " +
                             style.dim("(" + Unicode::onOneLine(chosen.bundleId) + ")") + "\n" +
                             style.dim("  in " + root.string()) + "\nNext: morvu status"));
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Link>();
    auto* app = addCommand(root, "link", "Tie this repo to one of your apps: writes morvu.json at its root.", command);
    app->footer("Left out, the app is the one whose bundle ID this repo's Xcode projects set.");
    app->add_option("app", command->app, "The app: its App Store ID, bundle ID or name.");
    command->options.add(*app);
}

} // namespace morvu::commands::apps::link
