/*
 * Runs testers remove and reinvite. Each reads the addresses, resolves the app and sends a single
 * POST carrying every address; the removes flag alone picks the path and the wording. add
 * registers the address sources, app target and change options on the command's node.
 */
#include "morvu/Commands/Testers/AddressChange.h"

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "MorvuCLI/TestFlight/TesterText.h"
#include "MorvuCLI/TestFlight/Testers.h"

namespace morvu::commands::testers {

void AddressChange::add(CLI::App& cli) {
    testers.add(cli);
    target.add(cli);
    options.add(cli);
}

void AddressChange::run() {
    const auto client = Client::signedIn();
    // The file is read before the app is resolved, so a bad CSV fails without a request.
    const auto emails = testers.all();
    const auto appId = target.resolve(client);
    Change change;
    change.method = "POST";
    change.path = removes ? TestFlightPaths::removeTesters(appId) : TestFlightPaths::reinvite(appId);
    // All addresses go into one body, with no batching.
    change.body = Body{{"emails", emails}};
    change.done = removes ? TestFlightText::removed(emails, TextStyle::current()) : TestFlightText::invitedAgain(emails);
    options.change(client, change);
}

} // namespace morvu::commands::testers
