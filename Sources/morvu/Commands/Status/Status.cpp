// morvu status: one app at a glance.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/AppsPaths.h"
#include "MorvuCLI/Apps/StatusText.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Retry.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::status {

// Prints one app's status page: JSON mode makes a single request, while text mode fetches the
// status and the store versions side by side.
struct Status : Command {
    AppTarget target;
    std::int64_t ranks = 10;
    GlobalOptions options;

    void run() override {
        Client client = Client::signedIn();
        std::int64_t appId = target.resolve(client);
        std::string path = AppsPaths::status(appId);

        // JSON never asks for the store versions and prints only the status response body.
        if (options.json()) {
            auto status = client.get<AppStatus>(path);
            printLine(Format::json(status.body, Next{}));
            return;
        }

        // The store versions come beside the status. Their failure only costs the page its
        // version groups; a failed status request waits for them and then ends the command.
        enum class Fetch { status, versions };
        std::optional<Response<AppStatus>> status;
        std::optional<std::vector<StoreVersion>> versions;
        // Up to two run at once, one per Fetch value. The status branch lets its exception leave
        // the lambda; the versions branch catches any std::exception and leaves `versions` unset.
        fewAtOnce(2, std::vector<Fetch>{Fetch::status, Fetch::versions}, [&](Fetch fetch, std::stop_token) {
            if (fetch == Fetch::status) {
                status.emplace(client.get<AppStatus>(path));
                return;
            }
            try {
                auto answer = storeVersions(client, appId);
                // An empty version list is treated like a failed read: `versions` stays unset
                // rather than holding an empty vector.
                if (!answer.value.versions.empty()) versions = std::move(answer.value.versions);
            } catch (const std::exception&) {
                // the page is drawn from the app record instead
            }
        });

        // Dereferencing `status` relies on reaching this line only when the status fetch
        // completed.
        for (const auto& line :
             StatusText::lines(status->value, versions, ranks, TextStyle::current(), Clock::now()))
            printLine(line);
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Status>();
    auto* app = addCommand(root, "status",
                           "One app at a glance: where each platform's versions are, its rating, reviews, builds and ranks.",
                           command);
    command->target.add(*app);
    app->add_option("--ranks", command->ranks, "How many ranks to list.")->option_text("<ranks>");
    command->options.add(*app);
    // Zero is allowed and only a negative count is refused. The lambda holds its own copy of the
    // shared_ptr, so the command lives as long as the validator does.
    addValidation(*app, [command] {
        if (command->ranks < 0) throw CLI::ValidationError("--ranks can't be negative.");
    });
}

} // namespace morvu::commands::status
