/*
 * Registers events card: a MediaCommand built for the card kind. Its options and upload come from
 * MediaArguments; only the kind, help and footer are set here.
 */
#include "morvu/Commands/Events/Card.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Events/MediaArguments.h"

namespace morvu::commands::events::card {

Subcommand add(CLI::App& events) {
    auto card = std::make_shared<MediaCommand>(EventMediaUpload::Kind::card);
    CLI::App* node = addCommand(events, "card",
                                "Upload an in-app event's card, what Today and Search show of it: a landscape image or "
                                "video, 16:9, in place of the one before.",
                                card);
    node->footer("Apple's sizes: morvu assets sizes lists them (eventcard). A video loops, so it needs no sound.");
    card->add(*node);
    return {node, card};
}

} // namespace morvu::commands::events::card
