#pragma once
// What `events card` and `events details` are told: the event, the file, the languages and a
// video's poster frame; and the one run both commands share.
#include <optional>
#include <string>

#include "MorvuCLI/Events/EventMediaUpload.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::events {

struct MediaArguments {
    std::string event;
    std::string file;
    std::optional<std::string> language;
    std::optional<std::string> frame;

    void add(CLI::App& app);
    // Signs in, examines the file, finds the event and sends the file as its card or details page.
    void send(EventMediaUpload::Kind kind, const AppOption& target, const ChangeOptions& options) const;
};

// `events card` and `events details`: the same options and run, for one kind of media each.
struct MediaCommand : Command {
    explicit MediaCommand(EventMediaUpload::Kind kind) : kind(kind) {}

    EventMediaUpload::Kind kind;
    MediaArguments media;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli);
    void run() override { media.send(kind, target, options); }
};

} // namespace morvu::commands::events
