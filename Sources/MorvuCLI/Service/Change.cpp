/*
 * Sends a change and, when waiting is asked for and the answer holds a waiting plan, polls that
 * plan under a spinner until it leaves the waiting state. An applied plan returns the last answer;
 * any other end state throws the error that ended builds. Polls come every 5 seconds for two
 * minutes, then every 15, and the wait gives up a grace period after the plan's expiry.
 * refuseEnded lets callers reject an answer whose plan has already ended.
 */
#include <chrono>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu {
namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;

// The service ends a plan that nobody decides by moving it to "expired". Should that answer
// never arrive (the service stays out of reach, or its answers stop making sense), the wait
// still ends this long after the plan's own expiry.
constexpr auto graceAfterExpiry = 5min;

// Measured on the monotonic clock from the start of waiting: 30 seconds in gives 5s, 3 minutes in
// gives 15s.
std::chrono::seconds pollInterval(Clock::Ticks since) {
    return Clock::monotonic() - since < 120s ? 5s : 15s;
}

// Thrown only when the grace after expiry runs out while the plan still waits.
CLIError stillWaiting() {
    return CLIError(Kind::pending, "It was still waiting for approval in the morvu app when the time ran out. "
                                   "Look there before running it again.");
}

} // namespace

CLIError Client::ended(const Plan& plan) {
    // Denied and expired are checked before the error word, so their own messages win; otherwise
    // an unknown error, or the state when there is none, goes into the message on one line.
    if (plan.state == Plan::denied) return CLIError(Kind::denied, "Denied in the morvu app. Nothing changed.");
    if (plan.state == Plan::expired)
        return CLIError(Kind::failed, "No one decided it in time, so nothing changed. Run it again to ask again.");
    if (plan.error == "changed")
        return CLIError(Kind::failed,
                        "It changed in morvu since you asked, so nothing was applied. Look again, then run it again.");
    if (plan.error == "partly_replied")
        return CLIError(Kind::failed, "Some replies went and some didn't. morvu reviews shows which have yours.");
    if (plan.error == "interrupted")
        return CLIError(Kind::failed, "morvu was interrupted applying it, so it may or may not have gone through. "
                                      "Look before running it again.");
    return CLIError(Kind::failed,
                    "morvu couldn't apply it (" + Unicode::onOneLine(plan.error.value_or(plan.state)) + "). Nothing changed.");
}

void Client::refuseEnded(const ChangeAnswer& answer) {
    // An answer without a plan passes, as does a waiting or applied plan; any other state throws.
    if (answer.plan && answer.plan->state != Plan::waiting && answer.plan->state != Plan::applied)
        throw ended(*answer.plan);
}

Response<ChangeAnswer> Client::change(std::string_view method, std::string_view path, const Query& query,
                                      const std::optional<Body>& body, bool dryRun, bool wait,
                                      const std::function<void(const Plan&)>& waiting) const {
    Query items;
    // The dry-run item comes first, ahead of the caller's query items.
    if (dryRun) items.push_back(Client::dryRun);
    items.insert(items.end(), query.begin(), query.end());

    Response<ChangeAnswer> latest = decoded<ChangeAnswer>(send(method, path, items, body));
    // The first answer is returned as it is unless waiting was asked for and its plan still waits.
    if (!wait || !latest.value.plan || latest.value.plan->state != Plan::waiting) return latest;

    Plan plan = *latest.value.plan;
    // Called once, before the spinner starts, with the plan as first answered.
    if (waiting) waiting(plan);
    const auto start = Clock::monotonic();

    Spinner::during([&] {
        while (plan.state == Plan::waiting) {
            // Counted on the wall clock because expiresAt is a moment: a plan expiring at noon is
            // given up at five past.
            auto left = plan.expiresAt + graceAfterExpiry - Clock::now();
            if (left <= 0s) throw stillWaiting();
            // Never sleeps past the give-up time; rounding up to milliseconds keeps a remaining
            // fraction of a millisecond from becoming a zero sleep.
            auto pause = std::min<Clock::Moment::duration>(pollInterval(start), left);
            Clock::sleep(std::chrono::ceil<std::chrono::milliseconds>(pause));
            try {
                auto polled = decoded<Plan>(send("GET", ServicePaths::plan(plan.id)));
                plan = polled.value;
                // The polled plan is wrapped as a change answer so the returned response carries
                // the body of the last poll.
                latest = Response<ChangeAnswer>{ChangeAnswer{plan, WhenTrue(false), std::nullopt}, std::move(polled.body)};
            } catch (const CLIError& failure) {
                // An outage, a rate limit or an answer that makes no sense says nothing about the
                // decision: keep waiting. Anything else ends the wait.
                if (failure.kind() != Kind::unavailable && failure.kind() != Kind::quota) throw;
            }
        }
    });

    // The loop ends only on a state other than waiting; only applied returns, and every other
    // state throws.
    if (plan.state == Plan::applied) return latest;
    throw ended(plan);
}

} // namespace morvu
