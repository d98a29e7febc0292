#pragma once
// morvu testflight sessions: testers' sessions and crashes by UTC day.

namespace CLI {
class App;
}

namespace morvu::commands::testflight::sessions {

// Adds `sessions` to the testflight family.
void add(CLI::App& testflight);

} // namespace morvu::commands::testflight::sessions
