// morvu apps and morvu link: the apps this sign-in covers, and tying a repo to one of them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Apps/AppChoice.h"
#include "MorvuCLI/Apps/AppsPaths.h"
#include "MorvuCLI/Apps/AppsText.h"
#include "MorvuCLI/Apps/BundleDiscovery.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Table.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace {

namespace fs = std::filesystem;

// The working directory, from which the link file and the project root are looked for.
fs::path workingFolder() { return fs::current_path(); }

// Lists the apps after one GET of the app list. Table output (CSV or Markdown) reads the link file
// to fill the Linked column; JSON prints the body as sent; text output reads the link to mark the
// linked app.
struct Apps : Command {
    TableOptions options;

    void run() override {
        Client client = Client::signedIn();
        auto list = client.get<AppList>(AppsPaths::apps());
        const auto& apps = list.value.apps;

        // Table output is checked before JSON, so it wins when options.rows() is set.
        if (options.rows()) {
            auto found = Project::link(workingFolder());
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
        // An empty list is an error only in text output; table and JSON output print an empty
        // result.
        if (apps.empty()) throw AppChoice::noApps();
        auto found = Project::link(workingFolder());
        // Stays empty without a link file, so AppsText marks no app.
        std::optional<std::int64_t> linked;
        if (found) linked = found->link.appId;
        for (const auto& line : AppsText::apps(apps, linked, TextStyle::current(), Clock::now())) printLine(line);
    }
};

struct Link : Command {
    std::optional<std::string> app;
    GlobalOptions options;

    void run() override {
        Client client = Client::signedIn();
        // The app list is fetched first, so both ways of choosing only ever pick from the
        // account's own apps.
        const auto apps = client.get<AppList>(AppsPaths::apps()).value.apps;
        fs::path root = Project::root(workingFolder());
        // An ID is looked up like any other text: only the account's own apps can be linked.
        const App& chosen = app ? AppChoice::match(*app, apps) : fromProject(apps, root);

        // The one setting of the old link survives; an unreadable old file is simply replaced.
        std::optional<std::string> assetFolders;
        // A CLIError while reading the old link is dropped, leaving assetFolders empty, so the new
        // file replaces the old one.
        try {
            if (auto found = Project::link(root)) assetFolders = found->link.assetFolders;
        } catch (const CLIError&) {
        }
        // The new link holds the chosen app's ID and bundle ID, and carries over only
        // assetFolders.
        ProjectLink link{chosen.id, chosen.bundleId, assetFolders};
        Project::write(link, root);

        if (options.json()) {
            // JSON output is the link just written, encoded compactly, not the service's answer.
            printLine(Format::json(JsonText::compact(encodeValue(link))));
            return;
        }
        TextStyle style = TextStyle::current();
        printLine(style.line("✓ Linked this repo to " + Format::shown(chosen.name) + " " +
                             style.dim("(" + Format::shown(chosen.bundleId) + ")") + "\n" +
                             style.dim("  in " + root.string()) + "\nNext: morvu status"));
    }

    // The one app of the account whose bundle ID the repo's Xcode projects set.
    static const App& fromProject(const std::vector<App>& apps, const fs::path& root) {
        // The bundle IDs set by the projects under root. The lookup below uses count, so each ID
        // is tested once per app.
        auto ids = Project::bundleIDs(root);
        if (ids.empty())
            throw CLIError(CLIError::Kind::notFound, "No Xcode project here sets a bundle ID. Name the app: morvu link <app>.");
        std::vector<const App*> matches;
        // Example: ids {com.a, com.b} and apps with com.a only give that app. With apps for both,
        // the "several" error lists both names. With neither, the error lists the IDs.
        for (const auto& candidate : apps)
            if (ids.count(candidate.bundleId)) matches.push_back(&candidate);
        // Exactly one match is the only case that returns; zero and several both throw, with
        // different error kinds.
        if (matches.size() == 1) return *matches.front();
        if (matches.empty()) {
            std::string listed;
            for (const auto& id : ids) listed += (listed.empty() ? "" : ", ") + Format::shown(id);
            throw CLIError(CLIError::Kind::notFound,
                           "None of your apps this sign-in covers is " + listed + ". Name the app: morvu link <app>.");
        }
        std::string names;
        for (const auto* match : matches) names += (names.empty() ? "" : ", ") + Format::shown(match->name);
        throw CLIError(CLIError::Kind::failed, "This repo has several of your apps: " + names + ". Name one: morvu link <app>.");
    }
};

void addApps(CLI::App& root) {
    auto command = std::make_shared<Apps>();
    auto* app = addCommand(root, "apps", "Your apps this sign-in covers, the repo's linked one marked.", command);
    command->options.add(*app);
}

void addLink(CLI::App& root) {
    auto command = std::make_shared<Link>();
    auto* app = addCommand(root, "link", "Tie this repo to one of your apps: writes morvu.json at its root.", command);
    app->footer("Left out, the app is the one whose bundle ID this repo's Xcode projects set.");
    app->add_option("app", command->app, "The app: its App Store ID, bundle ID or name.");
    command->options.add(*app);
}

const FamilyRegistration appsRegistration{4, addApps};
const FamilyRegistration linkRegistration{5, addLink};

} // namespace
} // namespace morvu
