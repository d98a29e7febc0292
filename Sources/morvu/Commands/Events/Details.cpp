/*
 * Registers `events details`, a MediaCommand fixed to the details kind, so its options, checks and
 * run are MediaCommand's; this file gives only its help text and footer.
 */
#include "morvu/Commands/Events/Details.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Events/MediaArguments.h"

namespace morvu::commands::events::details {

Subcommand add(CLI::App& events) {
    // The kind given here is what later sends the file as the details page rather than the card.
    auto page = std::make_shared<MediaCommand>(EventMediaUpload::Kind::details);
    CLI::App* node = addCommand(events, "details",
                                "Upload an in-app event's details page, what opens from its card: a portrait image or "
                                "video, 9:16, in place of the one before.",
                                page);
    node->footer("Apple's sizes: morvu assets sizes lists them (eventdetails).");
    page->add(*node);
    return {node, page};
}

} // namespace morvu::commands::events::details
