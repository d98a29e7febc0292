/*
 * Implements `reviews reply`. `add` binds a review ID with `--text`, or a `--file` of replies,
 * plus `--wait`, the app and the change options, and validation allows exactly one of the two
 * forms. `run` builds a reply body from the file or from the single pair, then POSTs it through
 * `options.change`. The change carries done and waiting messages sized by the number of replies
 * and asks to show its plan.
 */
#include "morvu/Commands/Reviews/Reply.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Reviews/ReviewReplies.h"
#include "MorvuCLI/Reviews/ReviewsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Completion.h"

namespace morvu::commands::reviews::reply {

void Reply::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    ReplyBody body;
    // Validation has already required both `reviewId` and `text` whenever no file is given, so
    // both are set on the else branch.
    if (file) body.replies = ReviewReplies::fromFile(*file);
    else body.replies = {ReplyItem{*reviewId, *text}};

    Change change;
    change.method = "POST";
    change.path = ReviewsPaths::replies(appId);
    change.body = encodeValue(body);
    // The done and waiting messages are both sized by the replies being sent, for example 3 when
    // the file holds three.
    change.done = ReviewReplies::replied(body.replies.size());
    change.left = ReviewReplies::waiting(body.replies.size(), TextStyle::current());
    // `--wait` is passed through so the change waits for the approval outcome in the morvu app
    // instead of returning once the replies are queued.
    change.wait = wait;
    change.showsPlan = true;
    change.all = false;
    options.change(client, change);
}

Subcommand add(CLI::App& reviews) {
    auto command = std::make_shared<Reply>();
    CLI::App* node = addCommand(reviews, "reply",
                                "Reply to reviews through App Store Connect: one, or up to 10 from a file, waiting in the "
                                "morvu app until you send them.",
                                command);
    node->footer("Needs a sign-in with Reply to Reviews ticked (morvu login asks for it; it starts unticked) and a key "
                 "with Customer Support, App Manager or Admin. On Full Auto the replies go at once. A reply replaces the "
                 "one a review has. The file is JSON: [{\"reviewId\": 123, \"body\": \"Thanks!\"}].");
    node->add_option("review-id", command->reviewId, "The review's ID, as morvu reviews lists it.");
    node->add_option("--text", command->text, "The reply.")->option_text("<text>");
    Completion::files(node->add_option("--file", command->file, "A JSON file of replies, each a reviewId and a body.")->option_text("<file>"));
    node->add_flag("--wait", command->wait, "Wait until they're approved or denied in the morvu app.");
    command->target.add(*node);
    command->options.add(*node);
    addValidation(*node, [command] {
        const bool pair = command->reviewId && command->text;
        const bool fromFile = command->file.has_value();
        // pair == fromFile throws for both and for neither. A review ID alone or `--text` alone is
        // not a pair, so without `--file` it is refused too.
        if (pair == fromFile) throw CLI::ValidationError("Give a review ID and --text, or --file, but not both.");
    });
    return {node, command};
}

} // namespace morvu::commands::reviews::reply
