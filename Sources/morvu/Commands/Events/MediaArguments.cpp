/*
 * Declares the options shared by `events card` and `events details` and sends the chosen file.
 * While parsing, the event must be a path segment, and --frame must be HH:MM:SS:FF on a video
 * file. send resolves the app, examines the file for the given kind, resolves the event path, and
 * splits --language on commas. It then hands everything to sendMedia as the last step, with no
 * next text. MediaCommand declares the media, app and change options in that order.
 */
#include "morvu/Commands/Events/MediaArguments.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/PosterFrames.h"
#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Commands/Events/MediaSteps.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"

namespace morvu::commands::events {

void MediaArguments::add(CLI::App& app) {
    app.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
    Completion::files(app.add_option("file", file, "The image (PNG or JPEG) or video (.mov, .mp4 or .m4v).")->required());
    app.add_option("--language", language,
                   "Only these languages, separated by commas: en-US,sv. Every language the event has to start with.")
        ->option_text("<language>");
    app.add_option("--frame", frame, "A video's poster frame, as HH:MM:SS:FF (00:00:05:00). Apple's choice to start with.")
        ->option_text("<frame>");
    addSegmentCheck(app, &event);
    // Without --frame nothing is checked; with it the form is checked first, so "5s" on a video is
    // refused for its form, and then the file must be a video.
    addValidation(app, [this] {
        if (!frame) return;
        if (!Frames::isFrame(*frame)) throw CLI::ValidationError("--frame is HH:MM:SS:FF: 00:00:05:00.");
        if (!AssetKinds::isVideo(file)) throw CLI::ValidationError("--frame is a video's.");
    });
}

void MediaArguments::send(EventMediaUpload::Kind kind, const AppOption& target, const ChangeOptions& options) const {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    // The file is examined before the event is looked up, so a bad file is reported before any
    // event lookup is made.
    auto upload = EventMediaUpload::examine(client, appId, file, kind, frame);
    const auto path = Events::path(event, client, appId);
    std::optional<std::vector<std::string>> locales;
    // Left empty without --language, which sendMedia reads as every language the event has;
    // "en-US,sv" gives two locales.
    if (language) locales = CLI::listed(*language);
    // true makes this the last step, the one that prints a JSON answer; the empty string adds
    // nothing after the done text.
    sendMedia(upload, client, appId, path, event, locales, options, true, "");
}

void MediaCommand::add(CLI::App& cli) {
    media.add(cli);
    target.add(cli);
    options.add(cli);
}

} // namespace morvu::commands::events
