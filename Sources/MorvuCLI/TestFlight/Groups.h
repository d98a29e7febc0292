#pragma once
// The app's TestFlight groups as the testers read gives them: the read itself and the rows of the
// groups table.
#include <cstdint>
#include <vector>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/TestFlight/TesterModels.h"

namespace morvu::TestFlightGroups {

// GET /v1/apps/<id>/testflight/testers?filter=all: the first page of the testers read, which
// holds every group of the app with its tester count. No further page is read.
Response<TestersPart> read(const Client& client, std::int64_t appId);

// The groups as a table for CSV or Markdown: Group, Kind, Testers, Public Link, Gets New Builds,
// Group ID; one row per group in the given order, counts in plain digits, texts as sent.
Table table(const std::vector<TesterGroup>& groups);

} // namespace morvu::TestFlightGroups
