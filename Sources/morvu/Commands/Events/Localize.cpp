/*
 * Registers `events localize`, which sets or removes one language of an event. While parsing, the
 * event and the language must each stand as a path segment. Exactly one of two modes must be
 * chosen: --remove, or at least one text. The run resolves the event's path, nests the language's
 * localization path under it, and sends DELETE or a PUT of the given texts through the shared
 * change flow. With a display name, the done line also points to `events card` for that language.
 */
#include "morvu/Commands/Events/Localize.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Events/EventBodies.h"
#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Events/EventsPaths.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::events::localize {

struct Localize : Command {
    std::string event;
    std::string language;
    // Each text is optional; texts.any() tells whether any was given, and only those given go into
    // the body.
    EventBodies::LanguageTexts texts;
    bool remove = false;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
        cli.add_option("--language", language, "The language, as App Store Connect writes it: en-US, sv, de-DE.")
            ->required()
            ->option_text("<language>");
        cli.add_option("--display-name", texts.name, "Its name on the App Store, up to 30 characters.")
            ->option_text("<display-name>");
        cli.add_option("--short-description", texts.shortDescription, "What its card says, up to 50 characters.")
            ->option_text("<short-description>");
        cli.add_option("--long-description", texts.longDescription, "What its details page says, up to 120 characters.")
            ->option_text("<long-description>");
        cli.add_flag("--remove", remove, "Take this language off the event, with its card and details page.");
        target.add(cli);
        options.add(cli);
        // Added after the other options so it checks both the event and the language the user
        // typed.
        addSegmentCheck(cli, &event, &language);
        addValidation(cli, [this] {
            // Together these two checks mean exactly one mode: --remove with any text is refused,
            // and so are neither.
            if (remove && texts.any()) throw CLI::ValidationError("--remove takes the language off, nothing more.");
            if (!remove && !texts.any())
                throw CLI::ValidationError("Give --display-name, --short-description or --long-description.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The event is resolved once, and the language path is built under it; both modes use the
        // same path.
        const auto path = EventsPaths::localization(Events::path(event, client, appId), language);

        Change change;
        change.path = path;
        if (remove) {
            change.method = "DELETE";
            change.done = "\u2713 Took " + language + " off " + event + ".";
        } else {
            change.method = "PUT";
            // texts.body() carries only the given texts, so a PUT with just --display-name leaves
            // the descriptions as they were.
            change.body = texts.body();
            change.done = texts.done(event, language);
            if (texts.name) {
                const std::string card =
                    Next::words("events card", {event, Next::blank("<file>")}, "--language " + language);
                // command() builds the full next command from the app target and these words.
                change.done += "\nNext: " + command(target, card, std::nullopt);
            }
        }
        options.change(client, change);
    }
};

Subcommand add(CLI::App& events) {
    auto localize = std::make_shared<Localize>();
    CLI::App* node = addCommand(
        events, "localize",
        "An in-app event's language: its name and descriptions on the App Store; only what's given changes.", localize);
    node->footer("morvu events localize \"Winter Climb\" --language sv --display-name Vinterklättring --short-description "
                 "\"Nå toppen först\" --long-description \"En vecka av klättringar.\" A new language needs its name. "
                 "Each language has its own card and details page: morvu events card and morvu events details.");
    // Options are declared after the node exists, as with the other events subcommands.
    localize->add(*node);
    return {node, localize};
}

} // namespace morvu::commands::events::localize
