/*
 * Follows store jobs and prints them. `until` reads the job once, then polls it inside a spinner,
 * printing each changed progress line to standard error. It hands the finished answer to `emit`,
 * which prints JSON or the card and turns a failed job into a failure carrying `undoHint`.
 */
#include "MorvuCLI/Store/JobFollow.h"

#include <chrono>
#include <limits>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Store/PlanDetails.h"
#include "MorvuCLI/Store/StorePaths.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {

namespace jobfollow_detail {

constexpr std::chrono::seconds pollEvery{15};
constexpr std::chrono::seconds retryEvery{10};

CLIError timedOut() {
    return CLIError(CLIError::Kind::pending,
                    "The time ran out with it still on its way. Run it again to keep waiting.");
}

// The deadline `minutes` from now; a count too large to reach is held at a far moment.
Clock::Moment deadline(std::int64_t minutes) {
    const auto now = Clock::now();
    // Clamped to a century either way (52,560,000 minutes) so the addition can't overflow. A
    // negative count gives a deadline already past, so an unfinished job fails at its first check.
    constexpr std::int64_t cap = 60LL * 24 * 365 * 100; // a century
    const std::int64_t held = std::max<std::int64_t>(std::min(minutes, cap), -cap);
    return now + std::chrono::minutes(held);
}

} // namespace jobfollow_detail

namespace JobFollow {

std::optional<std::string> jobId(std::string_view typed) {
    auto id = UUID::parse(typed);
    if (!id) return std::nullopt;
    return id->text;
}

std::optional<std::string> undoHint(const StoreJob& job, std::string_view command, Clock::Moment now) {
    if (!job.canUndo) return std::nullopt;
    std::string id = job.id.text;
    // ASCII letters only, so the hint reads the same however the service cased the ID.
    for (auto& c : id)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::string hint = "morvu " + std::string(command) + " undo " + id + " takes back what it set";
    if (job.undoUntil) hint += " until " + Format::moment(*job.undoUntil, now);
    return hint + ".";
}

void emit(const Response<StoreJob>& answer, const JobGroup& group, const Output& output) {
    const auto now = Clock::now();
    StoreJob job = answer.value;
    // A copy, so a family without undo loses the hint in both the card and the failure, while the
    // JSON printed is the service's body untouched.
    if (!group.undoes) job.canUndo = false;
    const auto hint = undoHint(job, group.command, now);
    if (output.json()) {
        printLine(Format::json(answer.body, Next()));
    } else {
        for (const auto& line : StoreText::job(job, group.command, TextStyle::current(), now)) printLine(line);
    }
    // Tested only after printing, so a failed job is still shown before the command fails.
    if (answer.value.state == "failed")
        throw CLIError(CLIError::Kind::failed,
                       "It stopped at App Store Connect's refusal." + (hint ? " " + *hint : std::string()));
}

void until(const Client& client, std::int64_t appId, std::string_view id, const JobGroup& group,
           std::int64_t timeout, const Output& output) {
    using namespace jobfollow_detail;
    const std::string where = StorePaths::job(appId, id);
    const auto end = deadline(timeout);
    auto answer = client.get<StoreJob>(where);
    std::string shown;
    Spinner::during([&] {
        while (!answer.value.finished()) {
            const std::string line = Format::job(answer.value);
            if (line != shown) {
                Console::error("  " + TextStyle::shown(line));
                shown = line;
            }
            // Checked before sleeping: when the next poll would land at or past `end`, it fails
            // now rather than sleeping past the deadline. Example: 20 s left sleeps 15 s; 10 s
            // left fails.
            if (Clock::now() + pollEvery >= end) throw timedOut();
            Clock::sleep(pollEvery);
            // Only unavailable is retried, every 10 s, while the next retry would come strictly
            // before `end`; any other failure ends the wait.
            for (;;) {
                try {
                    answer = client.get<StoreJob>(where);
                    break;
                } catch (const CLIError& error) {
                    if (error.kind() != CLIError::Kind::unavailable) throw;
                    if (!(Clock::now() + retryEvery < end)) throw timedOut();
                    Spinner::during([] { Clock::sleep(retryEvery); });
                }
            }
        }
    });
    emit(answer, group, output);
}

} // namespace JobFollow

// Example: verb "sets it" and 175 countries give the header's line; without a count the country
// clause is left out.
std::string underWay(std::string_view verb, std::optional<std::int64_t> countries) {
    std::string line = "\u2713 morvu " + std::string(verb);
    if (countries) line += " in " + Format::count(*countries, "country", "countries");
    return line + " as your key's hour allows.";
}

} // namespace morvu
