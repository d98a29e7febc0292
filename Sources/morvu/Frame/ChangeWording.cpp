/*
 * Sends a change through the client and reports it on the way out. A dry run says the plan lines,
 * then emits the answer with a line telling whether it would wait for approval. A real change goes
 * through Client::refuseEnded and then either emits its answer or only says its done line. While
 * the client waits for approval it calls back here to show the plan lines and the approval
 * deadline.
 */
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/ApprovalLine.h"
#include "MorvuCLI/Store/PlanDetails.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace {

// What the change does, from the service's own description; its texts reach the terminal inside
// lines, so they are shown on one line each, without control characters.
std::vector<std::string> detailLines(const std::optional<JobDetails>& details, bool all, Clock::Moment now) {
    // Only details that are present pass through Format::oneLineTexts; without them planDetails
    // gets nullopt.
    std::optional<JobDetails> safe;
    if (details) safe = Format::oneLineTexts(*details);
    return Format::planDetails(safe, all, TextStyle::current(), now);
}

} // namespace

void ChangeOptions::sayLines(const std::vector<std::string>& lines) const {
    for (const auto& line : lines) say(line);
}

Response<ChangeAnswer> ChangeOptions::change(const Client& client, const Change& change) const {
    // The client calls this while the change waits for approval. Plan lines come only when
    // change.showsPlan is set, and both they and the approval line measure time from the one
    // `now`.
    auto waiting = [this, &change](const Plan& plan) {
        auto now = Clock::now();
        if (change.showsPlan) sayLines(detailLines(plan.details, change.all, now));
        say(ApprovalLine::waiting({}, plan.expiresAt, now, ApprovalLine::Deadline::withinADay));
    };
    auto answer = client.change(change.method, change.path, change.query, change.body, dryRun, change.wait, waiting);
    if (!dryRun) Client::refuseEnded(answer.value);
    if (dryRun) {
        saidDryRun(answer, change.all);
    } else if (change.last) {
        // For the last step, an answer whose plan is still waiting emits change.left instead of
        // change.done.
        bool stillWaits = answer.value.plan && answer.value.plan->state == Plan::waiting;
        emit(answer.body, stillWaits ? change.left : change.done, change.next);
    } else {
        // A step that is not the last only says its done line; its answer body is not emitted
        // here.
        say(change.done);
    }
    return answer;
}

void ChangeOptions::sayPlan(const std::optional<JobDetails>& details, bool all) const {
    sayLines(detailLines(details, all, Clock::now()));
}

void ChangeOptions::saidDryRun(const Response<ChangeAnswer>& answer, bool all) const {
    sayLines(detailLines(answer.value.details, all, Clock::now()));
    emit(answer.body,
         answer.value.waits ? "Dry run: this would wait for your approval in the morvu app. Nothing changed."
                            : "Dry run: morvu would apply this at once. Nothing changed.",
         {});
}

} // namespace morvu
