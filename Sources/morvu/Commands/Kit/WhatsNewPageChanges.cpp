/*
 * Turns one of four page changes (publish, unpublish, testflight, delete) into a single Change
 * sent through ChangeOptions. PageTarget holds the version, platform and app typed on the command
 * line, and finds the page's ID by fetching the app's whole page list and matching by platform and
 * version. PageChange picks the method, path suffix, body and done message from its kind. The kind
 * has to be set before `add`, because `add` reads it to decide whether the state option exists.
 */
#include "morvu/Commands/Kit/WhatsNewPageChanges.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Kit/WhatsNewList.h"
#include "MorvuCLI/Kit/WhatsNewPages.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::whatsNew::pageChanges {

// A page named as a person thinks of it: by its version and platform, never by its ID.
struct PageTarget {
    std::string version;
    std::optional<Platform> platform;
    AppOption target;

    void add(CLI::App& cli) {
        cli.add_option("version", version, "The page's version, as 2.5.")->required();
        addPlatform(cli, platform, "ios or macos.");
        target.add(cli);
    }

    // With no platform given, the page is taken as iOS, so the name, the lookup and the path all
    // use the ios word.
    std::string word() const { return wireWord(platform.value_or(Platform::ios)); }

    // "the iOS 2.5 page", with the version as typed.
    std::string name() const { return "the " + Format::version(word(), version, std::nullopt) + " page"; }

    // The page's path followed by `suffix`, found in the app's page list by platform and version.
    std::string path(const Client& client, const std::string& suffix) const {
        // Each call resolves the app and fetches the list again. A missing page ends the command
        // with a not-found error before any change is sent.
        const auto appId = target.resolve(client);
        const auto list = client.get<WhatsNewList>(KitPaths::whatsNew(appId));
        const WhatsNewPage* page = WhatsNewPages::find(list.value, word(), version);
        if (!page)
            throw CLIError(CLIError::Kind::notFound, "There's no " + Format::version(word(), version, std::nullopt) +
                                                         " page. morvu kit whats-new lists them.");
        return KitPagesPaths::whatsNewPage(appId, page->id, suffix);
    }
};

struct PageChange : Command {
    enum class Kind { publish, unpublish, testFlight, remove };

    Kind kind = Kind::publish;
    PageTarget page;
    std::optional<OnOff> state;
    ChangeOptions options;

    void add(CLI::App& cli) {
        page.add(cli);
        // Only testflight takes the state positional, and there it is required, so `state` holds a
        // value whenever the kind is testFlight.
        if (kind == Kind::testFlight) {
            addOnOff(cli, "state", state, "on or off.");
            cli.get_option("state")->required();
        }
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        Change change;
        const std::string name = page.name();
        switch (kind) {
        case Kind::publish:
            change.method = "PUT";
            // Publish and unpublish share one PUT to the page's /publishing path and differ only
            // in the body's word: published or draft.
            change.path = page.path(client, "/publishing");
            change.body = Body{{"publishing", "published"}};
            change.done = "\u2713 Published " + name + ".";
            break;
        case Kind::unpublish:
            change.method = "PUT";
            change.path = page.path(client, "/publishing");
            change.body = Body{{"publishing", "draft"}};
            change.done = "\u2713 Made " + name + " a draft: no one sees it until it's published.";
            break;
        case Kind::testFlight: {
            // The body's `on` flag follows the state. With on, the done text names the typed
            // version as the first whose TestFlight builds show the page, for example 2.5 and
            // newer.
            const bool on = state == OnOff::on;
            change.method = "PUT";
            change.path = page.path(client, "/testflight");
            change.body = Body{{"on", on}};
            change.done = on ? "\u2713 Set " + name + " to show in TestFlight builds of " + page.version + " and newer."
                             : "\u2713 Stopped showing " + name + " in TestFlight builds.";
            break;
        }
        case Kind::remove:
            change.method = "DELETE";
            // An empty suffix makes the path the page itself, which DELETE removes; no body is
            // set.
            change.path = page.path(client, "");
            change.done = "\u2713 Deleted " + name + " and its files.";
            break;
        }
        options.change(client, change);
    }
};

// Each subcommand gets its own PageChange, with its kind set before `add` so that testflight gets
// its state option.
Subcommand added(CLI::App& whatsNew, PageChange::Kind kind, const std::string& word, const std::string& about) {
    auto command = std::make_shared<PageChange>();
    command->kind = kind;
    CLI::App* node = addCommand(whatsNew, word, about, command);
    command->add(*node);
    return {node, command};
}

std::vector<Subcommand> add(CLI::App& whatsNew) {
    using Kind = PageChange::Kind;
    return {
        added(whatsNew, Kind::publish, "publish", "Publish a page now, its version out already. Waits for your approval."),
        added(whatsNew, Kind::unpublish, "unpublish",
              "Take a page back to a draft: no one sees it until it's published again."),
        added(whatsNew, Kind::testFlight, "testflight", "Show a page in TestFlight builds first, or not."),
        added(whatsNew, Kind::remove, "delete", "Delete a page and its files."),
    };
}

} // namespace morvu::commands::kit::whatsNew::pageChanges
