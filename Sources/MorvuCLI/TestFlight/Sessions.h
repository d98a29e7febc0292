#pragma once
// Testers' sessions and crashes by UTC day: the read and the rows of its table.
#include <cstdint>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"

namespace morvu::TestFlightSessions {

// GET /v1/apps/<id>/testflight/usage, no query: the days are the service's choice.
Response<TestFlightUsage> read(const Client& client, std::int64_t appId);

// Day, Platform, Version, Build, Sessions, Crashes: one row per day and build, in the answer's
// order, the day as sent and counts in plain digits. A count whose build position names no build
// keeps its row with empty build cells; a day without counts has no row.
Table table(const TestFlightUsage& usage);

} // namespace morvu::TestFlightSessions
