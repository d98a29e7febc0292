#pragma once
// The build list as rows, for CSV and Markdown: the service's own words and ISO moments, one row
// per build.
#include <optional>
#include <string>

#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu::BuildListing {

// Platform, Version, Build, State, Uploaded, Expires, Groups, Build ID: the builds of the
// platform (every build without one) in the list's order. Groups are named by name, by ID where
// a group has no name; an ID the list's groups lack is left out.
Table rows(const TestFlightBuilds& list, const std::optional<std::string>& platform);

} // namespace morvu::BuildListing
