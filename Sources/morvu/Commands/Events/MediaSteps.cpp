#include "morvu/Commands/Events/MediaSteps.h"

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Events/EventsPaths.h"

namespace morvu::commands::events {

void sendMedia(EventMediaUpload& upload, const Client& client, std::int64_t appId, const std::string& path,
               std::string_view event, const std::optional<std::vector<std::string>>& locales,
               const ChangeOptions& options, bool last, std::string_view next) {
    upload.hash(); // a dry run hashes too: the plan's dry run names the file by its digest
    const Body body = upload.plan(locales);
    const std::string media = EventsPaths::media(path);

    if (options.dryRun) {
        const std::string answer = Client::checked(client.send("POST", media, {Client::dryRun}, body));
        options.emit(answer, upload.dryRunLine(event), {});
        return;
    }

    const auto plan = client.post<EventMediaPlan>(media, {}, body).value;
    if (!plan.assetId)
        throw CLIError(CLIError::Kind::failed, "morvu planned " + upload.file.name + " but didn't say its asset.");
    if (plan.locales.empty()) {
        // The slot holds this asset wherever it was asked for: said whether or not this is the
        // last step, but only the last answers on standard output, which holds one document.
        if (last)
            options.emit(Json{{"unchanged", true}}, upload.alreadyLine(event));
        else
            options.say(upload.alreadyLine(event));
        return;
    }
    upload.upload(client, appId, plan);

    Change change;
    change.method = "PUT";
    change.path = media;
    change.body = upload.show(plan);
    change.done = upload.doneText(event, plan, next);
    change.last = last;
    options.change(client, change);
}

} // namespace morvu::commands::events
