/*
 * Fetches one tester crash's log from the service and prepares its text for printing, either to a
 * terminal or to a file or pipe.
 */
#include "MorvuCLI/TestFlight/CrashLog.h"

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"

namespace morvu {

Response<CrashLogAnswer> crashLogAnswer(const Client& client, std::int64_t appId, std::string_view feedbackId) {
    return client.get<CrashLogAnswer>(TestFlightPaths::crashLog(appId, feedbackId));
}

namespace CrashLog {

CLIError missing() { return CLIError(CLIError::Kind::notFound, "Apple has no log for that crash."); }

std::string printed(std::string_view text, bool terminal) {
    // Only a terminal gets the filtered text; keeping line feed and tab preserves the log's
    // layout.
    std::string out = terminal ? Unicode::withoutControls(text, "\n\t") : std::string(text);
    // An empty log prints as a single line feed.
    if (out.empty() || out.back() != '\n') out += '\n';
    return out;
}

} // namespace CrashLog
} // namespace morvu
