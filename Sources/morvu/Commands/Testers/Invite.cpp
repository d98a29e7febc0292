/*
 * Implements testers invite. The testers are read from addresses or a CSV, grouped into batches by
 * inviteBatches against the app's TestFlight groups, and sent as one POST change per batch. After
 * each applied change the answer is decoded and every refused address is reported. add builds the
 * node, registers the options and returns the node with its command for the testers family.
 */
#include "morvu/Commands/Testers/Invite.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/Invites.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "MorvuCLI/TestFlight/TesterModels.h"
#include "MorvuCLI/TestFlight/TesterText.h"
#include "MorvuCLI/TestFlight/Testers.h"
#include "morvu/Commands/Testers/Emails.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testers::invite {

struct Invite : Command {
    Emails testers;
    std::vector<std::string> groups;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        testers.add(cli);
        cli.add_option("--group", groups, "An external group, by its name. Repeat for several; a CSV row's groups win over these.")
            ->option_text("<group>")
            ->allow_extra_args(false);
        cli.add_option("--first-name", firstName, "First name, for one new to your team.")->option_text("<first-name>");
        cli.add_option("--last-name", lastName, "Last name, for one new to your team.")->option_text("<last-name>");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        // The file is read first, so a bad CSV fails without a request; every row is placed
        // before the first invite goes out.
        const auto rows = testers.rows(firstName, lastName);
        const auto appId = target.resolve(client);
        // The groups are fetched once; every row is placed against them before the loop sends
        // anything.
        const auto batches = inviteBatches(rows, groups, testFlightGroups(client, appId));
        for (const auto& batch : batches) {
            Change change;
            change.method = "POST";
            change.path = TestFlightPaths::invite(appId);
            change.body = batch.body();
            change.done = TestFlightText::invited(batch.emails(), batch.groupNames);
            const auto answer = options.change(client, change);
            // JSON output, a dry run or a plan answer skips decoding, so no refusals are said for
            // that batch.
            if (options.json() || options.dryRun || answer.value.plan) continue;
            std::optional<Applied<Invited>> applied;
            // A decode failure skips refusal reporting for this batch only; the remaining batches
            // still go out.
            try {
                applied = Client::decode<Applied<Invited>>(answer.body);
            } catch (const DecodeError&) {
                continue;
            } catch (const Json::exception&) {
                continue;
            }
            // Both the result and its refused list may be missing; each refusal gets its own line.
            if (applied->result && applied->result->refused)
                for (const auto& refusal : *applied->result->refused) options.say(TestFlightText::refused(refusal));
        }
    }
};

Subcommand add(CLI::App& testers) {
    auto invite = std::make_shared<Invite>();
    CLI::App* node =
        addCommand(testers, "invite", "Invite testers by email into external groups; Apple emails each the invite.", invite);
    invite->add(*node);
    node->footer("Hide My Email addresses can't get TestFlight's invites, so they're refused. 50 addresses a day per app.");
    // Returned so the testers family can map the node to this command.
    return {node, invite};
}

} // namespace morvu::commands::testers::invite
