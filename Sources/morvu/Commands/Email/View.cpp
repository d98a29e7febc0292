/*
 * Fetches one support email thread by its numeric ID under the resolved app. It prints the
 * service's JSON body as-is, or EmailText's lines dated against the current clock. add makes the
 * thread ID a required positional, so the 0 it starts at is always replaced before run.
 */
#include "morvu/Commands/Email/View.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Email/Email.h"
#include "MorvuCLI/Email/EmailPaths.h"
#include "MorvuCLI/Email/EmailText.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu::commands::email::view {

void View::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<EmailThreadDetail>(EmailPaths::thread(appId, threadId));
    if (options.json()) {
        printLine(Format::json(answer.body, Next{}));
        return;
    }
    for (const auto& line : EmailText::thread(answer.value, Clock::now())) printLine(line);
}

Subcommand add(CLI::App& email) {
    auto command = std::make_shared<View>();
    CLI::App* node =
        addCommand(email, "view", "One thread's messages, oldest first. Viewing marks nothing read.", command);
    node->add_option("thread-id", command->threadId, "The thread's ID, as morvu email lists it.")->required();
    command->target.add(*node);
    command->options.add(*node);
    return {node, command};
}

} // namespace morvu::commands::email::view
