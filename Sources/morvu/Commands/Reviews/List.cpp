/*
 * Implements `reviews list`. `add` binds the app choice, the filters (unread, search words,
 * regions, an older-than review ID) and the table options. `run` gathers the filters and fetches
 * one page of reviews with the query they make. It prints the page as table rows, as JSON with
 * per-review next commands, as an empty-page message, or as text lines. After any of these it asks
 * the listing helper for a dimmed "More" line that fetches the next, older page.
 */
#include "morvu/Commands/Reviews/List.h"

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Reviews/ReviewNext.h"
#include "MorvuCLI/Reviews/Reviews.h"
#include "MorvuCLI/Reviews/ReviewsListing.h"
#include "MorvuCLI/Reviews/ReviewsPaths.h"
#include "MorvuCLI/Reviews/ReviewsText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::commands::reviews::list {

void List::add(CLI::App& cli) {
    target.add(cli);
    cli.add_flag("--unread", unread, "Only those you haven't read.");
    cli.add_option("--search", search, "Only those with these words.")->option_text("<search>");
    regions.add(cli, "Only these regions' reviews, separated by commas: countries (se,no), eu, eur or Apple's regions "
                     "(europe), mixed as you like (us,eu).");
    cli.add_option("--before", before,
                   "The next 50 reviews, older than this one: the review ID in the \"More:\" line a list ends with.")
        ->option_text("<before>");
    options.add(cli);
}

void List::run() {
    // The same filters feed the query here and the empty-page and "More" messages below, so those
    // messages describe exactly what was asked for.
    const ReviewsListing::Filters filters{unread, search, regions.regions(), before};
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<ReviewPage>(ReviewsPaths::reviews(appId), ReviewsListing::query(filters));
    const auto& page = answer.value;

    // `rows()` is checked before `json()`, so when both are asked for, rows win.
    if (options.rows()) {
        options.printRows(ReviewsListing::table(page.reviews));
    } else if (options.json()) {
        std::vector<Next::Commands> each;
        each.reserve(page.reviews.size());
        // Each review gets its own set of next commands, in page order, built with the resolved
        // app ID.
        for (const auto& review : page.reviews) each.push_back(NextFor::review(review, appId));
        printLine(Format::json(answer.body, Next({}, "reviews", std::move(each))));
    } else if (page.reviews.empty()) {
        printLine(ReviewsListing::emptyPage(filters));
    } else {
        for (const auto& line : ReviewsText::lines(page.reviews, TextStyle::current(), Clock::now())) printLine(line);
        // A blank line separates the text from the "More" line that follows when the page has
        // more.
        if (page.hasMore) printLine("");
    }

    // The app ID goes into the "More" line only when an app was chosen on the command line;
    // otherwise it is left out.
    const auto app = target.app ? std::optional<std::int64_t>(appId) : std::nullopt;
    // `more` returns nothing when there is no further line to suggest, and the line goes through
    // `options.say` rather than straight to the output.
    if (auto line = ReviewsListing::more(page, filters, app, options.again()))
        options.say(TextStyle::current().dim(*line));
}

Subcommand add(CLI::App& reviews, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(reviews, "list", "The newest reviews, 50 at a time.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::reviews::list
