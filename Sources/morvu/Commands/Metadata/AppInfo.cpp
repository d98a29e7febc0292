/*
 * Holds what the app information commands share. sendChange wraps a path, a body and a done
 * message into one PUT change and sends it through ChangeOptions. AppInfoView fetches the app's
 * info and prints either the raw body for JSON or the lines its page function renders.
 */
#include "morvu/Commands/Metadata/AppInfo.h"

#include <CLI/CLI.hpp>
#include <utility>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Listing/ListingPaths.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu::commands::metadata {


void sendChange(const ChangeOptions& options, const Client& client, std::string path, Body body, std::string done) {
    Change change;
    change.method = "PUT";
    change.path = std::move(path);
    change.body = std::move(body);
    change.done = std::move(done);
    options.change(client, change);
}

void AppInfoView::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<AppInfo>(ListingPaths::appInfo(appId));
    if (options.json()) {
        printLine(Format::json(answer.body));
        return;
    }
    for (const auto& line : page(answer.value, TextStyle::current())) printLine(line);
}

} // namespace morvu::commands::metadata
