/*
 * Creates an in-app event as a draft and, in the same run if asked, its first language's texts,
 * its card and its details page. add collects the options and refuses descriptions or media given
 * without a display name. run examines every media file first. It then POSTs the event, reads the
 * new event's ID from the answer, PUTs the language's texts under that ID, and sends each upload
 * in turn. Only the last change in that sequence carries the Next line and is marked last.
 */
#include "morvu/Commands/Events/Create.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Events/EventBodies.h"
#include "MorvuCLI/Events/EventMediaUpload.h"
#include "MorvuCLI/Events/EventsPaths.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Service/ChangeAnswers.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Commands/Events/MediaSteps.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::events::create {

struct Create : Command {
    std::string name;
    EventOptions details;
    EventBodies::LanguageTexts texts;
    std::string language = "en-US";
    std::optional<std::string> card;
    std::optional<std::string> detailsPage;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("name", name, "Its reference name in App Store Connect, up to 64 characters, never shown on the App Store.")
            ->required();
        details.add(cli);
        cli.add_option("--display-name", texts.name, "Its name on the App Store in --language, up to 30 characters.")
            ->option_text("<display-name>");
        cli.add_option("--short-description", texts.shortDescription, "What its card says in --language, up to 50 characters.")
            ->option_text("<short-description>");
        cli.add_option("--long-description", texts.longDescription,
                       "What its details page says in --language, up to 120 characters.")
            ->option_text("<long-description>");
        cli.add_option("--language", language, "The language of its name and descriptions, as App Store Connect writes it.")
            ->option_text("<language>")
            ->capture_default_str();
        cli.add_option("--card", card, "Its card: a landscape image or video, 16:9, from 1920 \u00D7 1080.")
            ->option_text("<card>");
        cli.add_option("--details-page", detailsPage, "Its details page: a portrait image or video, 9:16, from 1080 \u00D7 1920.")
            ->option_text("<details-page>");
        target.add(cli);
        options.add(cli);
        // Runs at parse time, before any sign-in. For example, `--card c.png` without
        // `--display-name` fails here, because the texts and media all go to one language, and
        // that language needs its name.
        addValidation(cli, [this] {
            if ((texts.shortDescription || texts.longDescription) && !texts.name)
                throw CLI::ValidationError("A language needs its --display-name with its descriptions.");
            if ((card || detailsPage) && !texts.name)
                throw CLI::ValidationError("Its --card and --details-page go to a language: give its --display-name.");
        });
        // The language becomes a path segment of its own; the event's ID comes from the service.
        addSegmentCheck(cli, nullptr, &language);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);

        // Every file is examined before anything changes, in a dry run too.
        std::vector<EventMediaUpload> uploads;
        // Examining every file before the first change means an unusable card or details page
        // stops the run with nothing made. Both are examined with no language of their own
        // (nullopt).
        if (card) uploads.push_back(EventMediaUpload::examine(client, appId, *card, EventMediaUpload::Kind::card, std::nullopt));
        if (detailsPage)
            uploads.push_back(EventMediaUpload::examine(client, appId, *detailsPage, EventMediaUpload::Kind::details, std::nullopt));

        const std::string next = "\nNext: " + command(target, Next::words("events view", {name}), std::nullopt) +
                                 ", for what App Review still needs";
        // Counts the changes after the event itself: one per upload, plus one for the texts.
        // Validation lets uploads exist only with a display name, so whenever this is above zero
        // the localization runs. For example, `--display-name` with `--card` gives 2. With
        // neither, it gives 0, and the event's own change is last and carries the Next line.
        const std::size_t later = uploads.size() + (texts.name ? 1 : 0);

        Change event;
        event.method = "POST";
        event.path = EventsPaths::events(appId);
        event.body = details.settings.body(name);
        event.done = "\u2713 Made " + name + ", a draft." + (later == 0 ? next : "");
        event.last = later == 0;
        const auto answer = options.change(client, event);
        // A dry run stops after describing the event, since every later path needs the ID only a
        // real answer gives.
        if (options.dryRun || later == 0) return;

        // Both a body that doesn't decode and one with no result leave id empty, and both end in
        // the same error below.
        std::optional<std::string> id;
        try {
            if (auto made = Client::decode<Applied<Made>>(answer.body).result) id = made->id;
        } catch (const std::exception&) {
            // An answer without the ID fails below, the event made.
        }
        // Refused as failed rather than not found. The message points to events list, because the
        // event now exists and a second create would make another one.
        if (!id)
            throw CLIError(CLIError::Kind::failed, "morvu made " + name + " but didn't say its ID: morvu events lists it.");
        const std::string path = EventsPaths::event(appId, *id); // the service's ID, as one segment

        Change localize;
        localize.method = "PUT";
        localize.path = EventsPaths::localization(path, language);
        localize.body = texts.body();
        // The texts carry the Next line and the last mark only when no upload follows them.
        localize.done = texts.done(name, language) + (uploads.empty() ? next : "");
        localize.last = uploads.empty();
        options.change(client, localize);

        // For two uploads, i = 0 is sent plain, and i = 1 is the last, so only that one carries
        // the Next line.
        for (std::size_t i = 0; i < uploads.size(); ++i) {
            const bool last = i + 1 == uploads.size();
            sendMedia(uploads[i], client, appId, path, name, std::nullopt, options, last, last ? next : "");
        }
    }
};

Subcommand add(CLI::App& events) {
    auto create = std::make_shared<Create>();
    CLI::App* node = addCommand(events, "create",
                                "Make an in-app event, a draft until it's submitted, with its dates, and its first "
                                "language, card and details page if you like.",
                                create);
    // The footer shows a whole invocation, from dates and deep link to both media files, that
    // gives everything App Review asks of an event in one go.
    node->footer("morvu events create \"Winter Climb\" --badge challenge --starts \"2026-11-20 16:00\" --ends "
                 "\"2026-11-20 18:00\" --promote-from 2026-11-14 --deep-link https://example.com/climb --display-name "
                 "\"Winter Climb\" --short-description \"Reach the summit first\" --long-description \"A week of "
                 "climbs, a leaderboard a day.\" --card card.png --details-page details.png. One command can give all "
                 "App Review needs of it; morvu events view says what's left.");
    create->add(*node);
    return {node, create};
}

} // namespace morvu::commands::events::create
