#pragma once
// Following a store job (a price change, an availability change, an introductory offer made or
// taken off) until it stops, and printing a job answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu {

// How a command family names its jobs.
struct JobGroup {
    std::string_view command; // the family's command word: "prices", "availability", "intro-offers"
    std::string_view job;     // the job as a noun phrase, for help texts
    std::string_view undone;  // what an undo deletes, for the undo's done line
    bool undoes = true;       // whether the family has an undo command to name
};

namespace JobFollow {

// The job's ID as typed, when it is one: lower-cased. Nothing for any other text.
std::optional<std::string> jobId(std::string_view typed);

// "morvu prices undo <id> takes back what it set until …." when the job can still be undone.
std::optional<std::string> undoHint(const StoreJob& job, std::string_view command, Clock::Moment now);

// Prints one job answer: its JSON body without follow-ups, or its card for people. A failed job
// then fails (exit 1) with the undo hint when there is one. A family without an undo command
// names none, even for a job the service says can be undone.
void emit(const Response<StoreJob>& answer, const JobGroup& group, const Output& output);

// Polls the job every 15 seconds until it stops, writing each new progress line to standard
// error, then prints it with `emit`. Fails as pending (exit 10) when the job is still on its way
// at the deadline `timeout` minutes from now; an unavailable service is retried every 10 seconds
// until then.
void until(const Client& client, std::int64_t appId, std::string_view id, const JobGroup& group,
           std::int64_t timeout, const Output& output);

} // namespace JobFollow

// "✓ morvu sets it in 175 countries as your key's hour allows."
std::string underWay(std::string_view verb, std::optional<std::int64_t> countries);

} // namespace morvu
