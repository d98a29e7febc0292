/*
 * Two commands that change an app's update policy. Minimum puts a platform's oldest allowed
 * version, or clears it by sending null. Strict turns strict mode on or off. Each resolves the app
 * and builds a PUT with a one-member JSON body and a done text. The request is left to
 * ChangeOptions.
 */
#include "morvu/Commands/Kit/UpdatePromptsPolicy.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::updatePrompts::policy {

struct Minimum : Command {
    std::optional<std::string> version;
    bool clear = false;
    std::optional<Platform> platform;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("version", version, "The version, as 2.4.");
        cli.add_flag("--clear", clear, "No minimum.");
        addPlatform(cli, platform, "ios or macos.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            // Both or neither is refused, so in run version is absent exactly when --clear was
            // given.
            if (version.has_value() == clear) throw CLI::ValidationError("Give a version, or --clear, but not both.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Without --platform the change goes to iOS. The one platform word is used for both the
        // path and the done text.
        const std::string word = wireWord(platform.value_or(Platform::ios));
        Change change;
        change.method = "PUT";
        change.path = KitPagesPaths::updatesMinimum(appId, word);
        // Clearing sends version as an explicit null rather than leaving the member out.
        change.body = Body{{"version", version ? Json(*version) : Json(nullptr)}};
        change.done = version ? "\u2713 Set the " + Format::platform(word) + " minimum to " + *version +
                                    ": older versions see the update screen."
                              : "\u2713 Cleared the " + Format::platform(word) +
                                    " minimum: no version sees the update screen.";
        options.change(client, change);
    }
};

struct Strict : Command {
    std::optional<OnOff> state;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        addOnOff(cli, "state", state, "on or off.");
        // The option is looked up by the name given to addOnOff, so both must stay "state";
        // CLI11's get_option throws if no option has that name.
        cli.get_option("state")->required();
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Since state is required it is set here, and comparing the optional to OnOff::on yields
        // false for off.
        const bool on = state == OnOff::on;
        Change change;
        change.method = "PUT";
        change.path = KitPagesPaths::updatesStrict(appId);
        // The body is {"on": true} or {"on": false}.
        change.body = Body{{"on", on}};
        change.done = on ? "\u2713 Turned strict mode on: your servers refuse requests without a version."
                         : "\u2713 Turned strict mode off: your servers take requests without a version.";
        options.change(client, change);
    }
};

std::vector<Subcommand> add(CLI::App& prompts) {
    auto minimum = std::make_shared<Minimum>();
    CLI::App* minimumNode = addCommand(
        prompts, "minimum",
        "Set the oldest version allowed; older ones see the update screen. Raising it waits for your approval.", minimum);
    minimum->add(*minimumNode);

    auto strict = std::make_shared<Strict>();
    CLI::App* strictNode = addCommand(prompts, "strict",
                                      "Strict mode: your servers refuse requests without the app's version too. "
                                      "Turning it on waits for your approval.",
                                      strict);
    strict->add(*strictNode);
    // Returned as minimum, then strict, the order the group records them in.
    return {{minimumNode, minimum}, {strictNode, strict}};
}

} // namespace morvu::commands::kit::updatePrompts::policy
