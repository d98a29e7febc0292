#pragma once
// morvu prices daroro (hidden alias parity): a subscription's purchasing-power suggestion, shown,
// as rows or as JSON, or checked against its targets for CI. Also the declarations of its two
// option groups, which `prices set` takes as they are.
#include "MorvuCLI/Prices/DaroroOptions.h"

namespace CLI {
class App;
}

namespace morvu::commands::prices::daroro {

// The eight options of how Daroro is asked, with their check once the line is parsed.
void addOptions(CLI::App& cli, DaroroOptions& options);
// The four landing options, with their check once the line is parsed.
void addOptions(CLI::App& cli, LandingOptions& options);

// Adds `daroro`, and `parity` as its hidden alias, to the prices group.
void add(CLI::App& prices);

} // namespace morvu::commands::prices::daroro
