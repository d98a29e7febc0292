/*
 * Implements `reviews mark-read`. `add` binds the app, any review IDs, `--all` and the global
 * options, with a check that exactly one of IDs or `--all` is given. `run` resolves the app and
 * POSTs a `MarkRead` body carrying the IDs, or no IDs for `--all`. It then emits the checked
 * answer with a message counting what was marked.
 */
#include "morvu/Commands/Reviews/MarkRead.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Reviews/ReviewReplies.h"
#include "MorvuCLI/Reviews/ReviewsPaths.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::commands::reviews::markread {

void MarkAsRead::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    MarkRead body;
    if (!all) body.reviewIds = reviewIds; // in the order given, repeats kept
    const std::string answer = Client::checked(client.send("POST", ReviewsPaths::read(appId), {}, encodeValue(body)));
    // The count is the number of IDs as typed, repeats included, so 12 12 reports two; for `--all`
    // no count is given.
    options.emit(answer, ReviewReplies::markedRead(all ? std::nullopt : std::optional(reviewIds.size())), {});
}

Subcommand add(CLI::App& reviews) {
    auto command = std::make_shared<MarkAsRead>();
    CLI::App* node = addCommand(reviews, "mark-read",
                                "Mark reviews read, as in the morvu app: those named, or all of the app's.", command);
    command->target.add(*node);
    node->add_option("review-ids", command->reviewIds, "Review IDs, as the list shows them.");
    node->add_flag("--all", command->all, "Every review of the app.");
    command->options.add(*node);
    addValidation(*node, [command] {
        // empty == !all is true exactly when both or neither are given: IDs together with `--all`,
        // or no IDs without it.
        if (command->reviewIds.empty() == !command->all)
            throw CLI::ValidationError("Name the reviews, or --all, but not both.");
    });
    return {node, command};
}

} // namespace morvu::commands::reviews::markread
