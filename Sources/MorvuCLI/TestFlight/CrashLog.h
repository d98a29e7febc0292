#pragma once
// The log of one crash that a tester sent from TestFlight, read from the service.
#include <cstdint>
#include <string>
#include <string_view>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"

namespace morvu {

// GET /v1/apps/<id>/testflight/feedback/<feedback id>/crash-log. The ID is one path segment,
// percent-encoded; an empty ID, "." or ".." is refused before anything is sent. The service
// client's errors pass through unchanged.
Response<CrashLogAnswer> crashLogAnswer(const Client& client, std::int64_t appId, std::string_view feedbackId);

namespace CrashLog {

// "Apple has no log for that crash." (not found).
CLIError missing();

// The log as it is printed, with one line feed added only when it doesn't end in one. Saved by
// the shell's redirection (`terminal` false: standard output is a file or a pipe) it keeps every
// byte as it came. On a terminal it is a tester's text shown to a person, so without escape
// sequences and control characters other than line feed and tab: a carriage return would let a
// line hide what came before it.
std::string printed(std::string_view text, bool terminal);

} // namespace CrashLog
} // namespace morvu
