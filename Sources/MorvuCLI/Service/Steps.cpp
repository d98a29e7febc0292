/*
 * Keeps a command's step report: each method says its line through `output` and appends a Step to
 * `report`. `change` is the only one that talks to the service. `document` and `finish` read
 * `report` at the end of the run.
 */
#include "MorvuCLI/Service/Steps.h"

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/ApprovalLine.h"

namespace morvu {

Json Steps::Step::encode() const {
    Json j = Json::object();
    put(j, "step", step);
    put(j, "state", state);
    put(j, "plan", plan); // left out when none, written in upper case
    return j;
}

// The lines under a step and the reasons for skipping one tell what the service or the
// repository holds, so they reach the terminal without control characters, each on one line.
std::string Steps::said(std::string_view text, const std::vector<std::string>& lines) {
    // E.g. said("Set it", {}) gives "Set it.", and said("Set it", {"a", "b"}) gives "Set
    // it:\na\nb".
    std::string out(text);
    if (lines.empty()) return out + ".";
    out += ":";
    for (const auto& line : lines) out += "\n" + Unicode::onOneLine(line);
    return out;
}

void Steps::skip(std::string_view step, std::string_view why) {
    // Only the reason is put on one line; the step phrase is used as given.
    output.say("\u00B7 " + std::string(step) + ": " + Unicode::onOneLine(why));
    report.push_back({std::string(step), "skipped", std::nullopt});
}

// One line stands for all the steps given, while each of them gets its own record.
void Steps::unchanged(const std::vector<std::string>& steps, std::string_view sentence) {
    output.say("\u00B7 " + std::string(sentence) + ": unchanged.");
    for (const auto& step : steps) report.push_back({step, "unchanged", std::nullopt});
}

void Steps::planned(std::string_view step, const std::vector<std::string>& lines) {
    output.say(said("Dry run: would " + std::string(step), lines));
    report.push_back({std::string(step), "dryrun", std::nullopt});
}

Response<ChangeAnswer> Steps::change(const Client& client, std::string_view method, std::string_view path,
                                     const std::optional<Body>& body, std::string_view done, std::string_view would,
                                     const std::vector<std::string>& lines) {
    // Passed to client.change, which calls it with each plan it waits on; the expiry is measured
    // against the clock at that moment.
    auto waiting = [&](const Plan& plan) {
        output.say(ApprovalLine::waiting(would, plan.expiresAt, Clock::now(), ApprovalLine::Deadline::shown));
    };
    auto answer = client.change(method, path, {}, body, dryRun, true, waiting);
    // Only a real change is checked by Client::refuseEnded; a dry run's answer is reported as it
    // came.
    if (!dryRun) Client::refuseEnded(answer.value);
    if (dryRun)
        output.say(said("Dry run: would " + std::string(would) + (answer.value.waits ? ", after your approval" : ""), lines));
    else
        output.say(said("\u2713 " + std::string(done), lines));
    // The step is recorded under its `would` phrase in both cases, with the plan id when the
    // answer holds a plan.
    std::optional<UUID> plan;
    if (answer.value.plan) plan = answer.value.plan->id;
    report.push_back({std::string(would), dryRun ? "dryrun" : "applied", plan});
    return answer;
}

std::string Steps::document() const {
    Json steps = Json::array();
    for (const auto& step : report) steps.push_back(step.encode());
    Json document = Json::object();
    document["steps"] = steps;
    return Format::json(JsonText::compact(document));
}

void Steps::finish() const {
    if (output.json()) printLine(document());
}

} // namespace morvu
