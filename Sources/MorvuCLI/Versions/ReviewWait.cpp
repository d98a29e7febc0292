/*
 * Polls the version list until App Review decides on one submitted version, then reports the
 * result or fails. Each pass waits through Waiting::next with the cursor the last answer gave and
 * finds the version by its ID. Approval emits a message with the answer's body, rejection and
 * withdrawal throw, and any other state is printed once each time it changes.
 */
#include "MorvuCLI/Versions/ReviewWait.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Versions/VersionTarget.h"
#include "MorvuCLI/Versions/VersionWaits.h"

namespace morvu::ReviewWait {
namespace detail {

std::string removingAll(std::string text, std::string_view part) {
    // Searches again from where the copy was removed, so back-to-back copies are all taken out.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

} // namespace detail

void untilDecided(const Client& client, const std::string& path, std::string cursor, Clock::Moment deadline,
                  const StoreVersion& submitted, const std::string& name, const std::optional<std::string>& app,
                  const Output& output) {
    using Kind = CLIError::Kind;
    std::optional<std::string> lastSaid;
    for (;;) {
        // Checked before each poll, so even passes that find nothing stop once the deadline has
        // passed.
        if (!(Clock::now() < deadline)) throw Waiting::ranOut();
        const auto polled = Waiting::next<VersionsWait>(client, path, cursor, deadline);
        cursor = polled.value.cursor;
        // An answer without a versions list, or one that lacks the submitted version, only moves
        // the cursor on.
        if (!polled.value.versions) continue;
        const StoreVersion* entry = nullptr;
        for (const auto& listed : *polled.value.versions)
            if (listed.versionId == submitted.versionId) {
                entry = &listed;
                break;
            }
        if (!entry) continue;

        const std::string state = Format::storeState(entry->state);
        const auto decision = entry->decision();
        if (decision == StoreVersion::Decision::approved) {
            // A version held for release gets a hint to "release now"; any other approval is
            // described by its state text with "approved, " taken out.
            std::string message =
                entry->state == "pendingdeveloperrelease"
                    ? "\u2713 App Review approved " + name + ", which waits for you to release it." +
                          Next::hint("\nNext: ", VersionTarget::command("release now", entry->platform, app))
                    : "\u2713 App Review approved " + name + ": it's " + detail::removingAll(state, "approved, ") + ".";
            output.emit(polled.body, message, {});
            return;
        }
        if (decision == StoreVersion::Decision::rejected)
            throw CLIError(Kind::failed, "App Review rejected " + name + " (" + state + "). App Store Connect says why.");
        if (decision == StoreVersion::Decision::withdrawn)
            throw CLIError(Kind::failed, name + " was taken back from App Review.");
        std::string progress = name + " is " + state + "\u2026";
        // Compared with the last line said, so repeated polls in the same state print nothing new.
        if (progress != lastSaid) {
            output.say(progress);
            lastSaid = std::move(progress);
        }
    }
}

} // namespace morvu::ReviewWait
