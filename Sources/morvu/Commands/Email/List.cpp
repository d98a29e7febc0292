/*
 * Lists one page of an app's support email threads. List::add binds the app, folder, search and
 * before options to whichever node it's given, so `email list` and `email` alone can share one
 * command. run packs those options into filters, fetches the threads, and prints either the
 * service's JSON body or EmailText's lines, followed by a line for the next page.
 */
#include "morvu/Commands/Email/List.h"

#include <CLI/CLI.hpp>
#include <cstdint>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Email/Email.h"
#include "MorvuCLI/Email/EmailListing.h"
#include "MorvuCLI/Email/EmailPaths.h"
#include "MorvuCLI/Email/EmailText.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "morvu/Frame/Completion.h"

namespace morvu::commands::email::list {

void List::add(CLI::App& cli) {
    target.add(cli);
    Completion::words(cli.add_option("--folder", folder, "inbox (to start with), other or done.")->option_text("<folder>"), {"inbox", "other", "done"});
    cli.add_option("--search", search, "Only those with these words.")->option_text("<search>");
    cli.add_option("--before", before,
                   "The next threads, older than this time: the time in the \"More:\" line a list ends with (ISO 8601).")
        ->option_text("<before>");
    options.add(cli);
}

void List::run() {
    // The same filters build the query and the More line, so the next page keeps the same folder
    // and search.
    const EmailListing::Filters filters{folder, search, before};
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<EmailThreadList>(EmailPaths::threads(appId), EmailListing::query(filters));
    const auto& threads = answer.value.threads;

    if (options.json()) {
        // JSON mode prints the body as it came, even for an empty page.
        printLine(Format::json(answer.body, Next{}));
        return;
    }
    // An empty page prints only the no-email line, with no More line.
    if (threads.empty()) {
        printLine(EmailText::noEmail());
        return;
    }
    for (const auto& line : EmailText::threads(threads, Clock::now())) printLine(line);
    // The More line gets the app ID only when target.app is set; otherwise it gets nullopt.
    const auto app = target.app ? std::optional<std::int64_t>(appId) : std::nullopt;
    if (auto line = EmailListing::more(threads, filters, app)) {
        printLine("");
        printLine(*line);
    }
}

Subcommand add(CLI::App& email, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(email, "list", "The newest threads, as morvu sorted them.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::email::list
