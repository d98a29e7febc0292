/*
 * Runs one change to one build: it resolves the app and the named build, asks the subclass for the
 * path and the done line, and sends a bodiless POST through the change options.
 */
#include "morvu/Commands/Builds/BuildChange.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildText.h"

namespace morvu::commands::builds {

void BuildChange::add(CLI::App& cli) {
    target.add(cli);
    options.add(cli);
}

void BuildChange::run() {
    const auto client = Client::signedIn();
    const auto resolved = target.resolve(client);
    const auto& build = resolved.build;
    Change change;
    change.method = "POST";
    // The build is resolved before the change is built, so a failed lookup throws before anything
    // is sent.
    change.path = path(resolved.appId, build.buildId);
    change.done = done(TestFlightText::version(build.platform, build.version, build.number, TextStyle::current()),
                       build);
    options.change(client, change);
}

} // namespace morvu::commands::builds
