#pragma once
// A change that asks before it is sent. Without --yes the change goes first as a dry run; the
// caller's description of it is said, then the plan lines of the dry run's details, and at a
// terminal the user is asked (a no is exit 5, "Nothing sent."); with no terminal to ask at
// nothing more is sent (exit 6, after the dry run's answer in JSON mode). With --yes the dry run
// and the question are skipped and the approval wait shows the plan lines itself. --dry-run
// without --yes ends after the dry run's report, without asking.
//
// How to call it:
//
//   AskFirst road;
//   road.change.method = "PUT";              // method, path, query, body, all and next as for
//   road.change.path = path;                 // ChangeOptions::change; done, showsPlan and last
//   road.change.body = body;                 // are the road's to set
//   road.describe = [&](const ChangeAnswer* preview) -> std::optional<std::string> {
//       return "Puts the app on sale in SE.\n";  // nothing says nothing; a final "\n" leaves an
//   };                                           // empty line after it
//   road.done = [&](const ChangeAnswer* preview) { return underWay("changes it", std::nullopt); };
//   road.follows = waiting.wait;             // the done line is said, the job printed later
//   auto answer = askFirst(client, road, options, confirm);
//   if (!answer) return;                     // it ended in a dry run
//   startedJob(client, appId, *answer, group, {waiting.wait, waiting.timeout, hints}, options);
//
// `preview` is the dry run's answer, or nullptr with --yes (no dry run was sent). The callbacks
// are asked once each, before the real change is sent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Service/ChangeAnswers.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "morvu/Frame/Options.h"

namespace morvu {

struct AskFirst {
    // The request and its follow-ups; `done`, `showsPlan` and `last` are set by the road.
    Change change;
    // What the change will do, said before the plan lines; nothing says nothing.
    std::function<std::optional<std::string>(const ChangeAnswer* preview)> describe;
    // The done line for people once the change went through.
    std::function<std::string(const ChangeAnswer* preview)> done;
    // Whether the caller follows the change's job afterwards: the done line is then said along
    // the way and the answer printed is the finished job's.
    bool follows = false;
};

// The road above. Gives the change's answer, or nothing when the run ended in a dry run.
// Throws CLIError unconfirmed (6) with no terminal to ask at, denied (5) at a no, and whatever
// the client throws.
std::optional<Response<ChangeAnswer>> askFirst(const Client& client, const AskFirst& road,
                                               const ChangeOptions& options, const YesOption& confirm);

// What is done with the job a change started.
struct JobAfter {
    bool wait = false;           // follow it until it stops
    std::int64_t timeout = 240;  // minutes --wait waits
    // Without `wait`: the lines said after the done line, given the job's ID in lower case
    // ("Next: morvu … status <id>"); nothing says nothing.
    std::function<std::optional<std::string>(std::string_view id)> hints;
};

// Reads the job from a change's answer (its "result" with a jobId and a total); an answer
// without one ends quietly. Then says the hints, or with `wait` follows the job and prints it
// when it stops (JobFollow::until).
void startedJob(const Client& client, std::int64_t appId, const Response<ChangeAnswer>& answer,
                const JobGroup& group, const JobAfter& after, const Output& output);

// "Nothing sent. Run it again with --yes to make it." or "… to send it for approval in the morvu app."
std::string unsentWithoutYes(bool waits);

} // namespace morvu
