/*
 * Fetches the TestFlight usage answer and flattens it into one table row per day and per build
 * count. Each count's build is looked up through usage.build.
 */
#include "MorvuCLI/TestFlight/Sessions.h"

#include <string>

#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"

namespace morvu::TestFlightSessions {

Response<TestFlightUsage> read(const Client& client, std::int64_t appId) {
    return client.get<TestFlightUsage>(TestFlightPaths::usage(appId));
}

Table table(const TestFlightUsage& usage) {
    Table out{{"Day", "Platform", "Version", "Build", "Sessions", "Crashes"}, {}};
    for (const auto& day : usage.days) {
        for (const auto& count : day.builds) {
            const UsageBuild* build = usage.build(count.build);
            // A build without a version gives an empty Version cell, the same as a count with no
            // build.
            out.rows.push_back({
                day.day,
                build ? Format::platform(build->platform) : std::string(),
                build ? build->version.value_or("") : std::string(),
                build ? build->number : std::string(),
                std::to_string(count.sessions),
                std::to_string(count.crashes),
            });
        }
    }
    return out;
}

} // namespace morvu::TestFlightSessions
