/*
 * Two commands for the update screen's words. Language puts the screen's language, or null to fall
 * back to the app's own. Message puts one language's text for the banner or the screen, optionally
 * narrowed to one version and one platform. Both resolve the app, build a PUT body and pass a
 * Change to ChangeOptions.
 */
#include "morvu/Commands/Kit/UpdatePromptsWords.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Kit/UpdatePromptText.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::updatePrompts::words {

// Shared by Language's positional and Message's --language, so both help texts match.
const char* const languageHelp = "The language, as en or sv.";

struct Language : Command {
    std::optional<std::string> language;
    bool clear = false;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("language", language, languageHelp);
        cli.add_flag("--clear", clear, "The app's own, as its bundle says.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            // Both or neither is refused, so in run language is absent exactly when --clear was
            // given.
            if (language.has_value() == clear) throw CLI::ValidationError("Give a language, or --clear, but not both.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        Change change;
        change.method = "PUT";
        change.path = KitPagesPaths::updatesLanguage(appId);
        // Clearing sends language as an explicit null.
        change.body = Body{{"language", language ? Json(*language) : Json(nullptr)}};
        // languageName turns the code into a display name for the done line only; the body keeps
        // the code exactly as typed.
        change.done = "\u2713 Set the update screen's language to " +
                      (language ? MorvuKitText::languageName(*language) : std::string("the app's own")) + ".";
        options.change(client, change);
    }
};

struct Message : Command {
    std::string kind;
    std::string text;
    // Used when --language is left out, so a message with no language is saved as English.
    std::string language = "en";
    std::optional<std::string> version;
    std::optional<Platform> platform;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("--kind", kind, "available (the banner) or required (the screen).")->required()->option_text("<kind>");
        cli.add_option("--text", text, "The words; empty removes this language's.")->required()->option_text("<text>");
        cli.add_option("--language", language, languageHelp)->option_text("<language>");
        cli.add_option("--version", version, "Only for this version; every version when left out.")->option_text("<version>");
        addPlatform(cli, platform, "ios or macos; both when left out.");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Only the case changes: --kind Required becomes "required". The word is not checked here,
        // so any other word is sent on.
        const std::string lowered = Unicode::lowered(kind);
        // An empty --text removes the message: it sends null for this language instead of an empty
        // string.
        const bool removed = text.empty();
        // Members in the order the service documents them; absent options are left out.
        Body body = Body::object();
        body["kind"] = lowered;
        std::optional<std::string> word;
        // Without --platform no platform member is sent, which the help describes as both
        // platforms, and word stays empty for the done text.
        if (platform) {
            word = wireWord(*platform);
            body["platform"] = *word;
        }
        // With no --version the member is left out, which the help describes as every version.
        if (version) body["version"] = *version;
        // texts holds one member keyed by the language, such as {"en": "Please update"}, or {"sv":
        // null} when removing.
        body["texts"] = Json{{language, removed ? Json(nullptr) : Json(text)}};

        Change change;
        change.method = "PUT";
        change.path = KitPagesPaths::updatesMessages(appId);
        change.body = std::move(body);
        // The done text gets the lower-cased kind and the same language, version, platform word
        // and removal state that the body carries.
        change.done = MorvuKitText::messageSaved(lowered, language, version, word, removed);
        options.change(client, change);
    }
};

std::vector<Subcommand> add(CLI::App& prompts) {
    auto language = std::make_shared<Language>();
    CLI::App* languageNode =
        addCommand(prompts, "language",
                   "The update screen's language for an app in one language whose bundle doesn't say which.", language);
    language->add(*languageNode);

    auto message = std::make_shared<Message>();
    CLI::App* messageNode = addCommand(prompts, "message",
                                       "Your own words on the update banner or screen, in one language; translate "
                                       "them into the others by running it again.",
                                       message);
    message->add(*messageNode);
    // Returned as language, then message, the order the group records them in.
    return {{languageNode, language}, {messageNode, message}};
}

} // namespace morvu::commands::kit::updatePrompts::words
