// morvu apps: the apps this sign-in covers, the repo's linked one marked.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/AppChoice.h"
#include "MorvuCLI/Apps/AppsPaths.h"
#include "MorvuCLI/Apps/AppsText.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::apps {

// Lists the apps after one GET of the app list. Table output reads the link file in the working
// directory to fill the Linked column; JSON prints the service's body without reading the link;
// text output fails on an empty list and marks the linked app.
struct Apps : Command {
    TableOptions options;

    void run() override {
        Client client = Client::signedIn();
        auto list = client.get<AppList>(AppsPaths::apps());
        const auto& apps = list.value.apps;

        if (options.rows()) {
            auto found = Project::link(std::filesystem::current_path());
            Table table{{"App ID", "Name", "Bundle ID", "Version", "Released", "Pre-Launch", "Verified", "Linked"}, {}};
            for (const auto& app : apps)
                table.rows.push_back({std::to_string(app.id), app.name, app.bundleId, app.version.value_or(""),
                                      app.versionReleasedAt ? IsoDate::format(*app.versionReleasedAt) : "",
                                      app.preLaunch ? "yes" : "no", app.verified ? "yes" : "no",
                                      found && found->link.appId == app.id ? "yes" : "no"});
            options.printRows(table);
            return;
        }
        // The answer as the service sent it; the link file is not read, so a broken one can't stop it.
        if (options.json()) {
            printLine(Format::json(list.body, Next{}));
            return;
        }
        // Only text output treats no apps as an error; tables and JSON print what came back.
        if (apps.empty()) throw AppChoice::noApps();
        auto found = Project::link(std::filesystem::current_path());
        std::optional<std::int64_t> linked;
        // With no link file, linked stays empty and no app is marked.
        if (found) linked = found->link.appId;
        for (const auto& line : AppsText::apps(apps, linked, TextStyle::current(), Clock::now())) printLine(line);
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Apps>();
    auto* app = addCommand(root, "apps", "Your apps this sign-in covers, the repo's linked one marked.", command);
    command->options.add(*app);
}

} // namespace morvu::commands::apps
