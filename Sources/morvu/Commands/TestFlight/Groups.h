#pragma once
// morvu testflight groups: the app's TestFlight groups, their testers, and which get each new build.

namespace CLI {
class App;
}

namespace morvu::commands::testflight::groups {

// Adds `groups` to the testflight family.
void add(CLI::App& testflight);

} // namespace morvu::commands::testflight::groups
