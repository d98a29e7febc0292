#include "morvu/Commands/Events/Details.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Events/MediaArguments.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::events::details {

struct DetailsPage : Command {
    MediaArguments media;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        media.add(cli);
        target.add(cli);
        options.add(cli);
    }

    void run() override { media.send(EventMediaUpload::Kind::details, target, options); }
};

Subcommand add(CLI::App& events) {
    auto page = std::make_shared<DetailsPage>();
    CLI::App* node = addCommand(events, "details",
                                "Upload an in-app event's details page, what opens from its card: a portrait image or "
                                "video, 9:16, in place of the one before.",
                                page);
    node->footer("Apple's sizes: morvu assets sizes lists them (eventdetails).");
    page->add(*node);
    return {node, page};
}

} // namespace morvu::commands::events::details
