#pragma once
// morvu testflight crash-log: one crash's log, printed as Apple keeps it so the shell can save it.

namespace CLI {
class App;
}

namespace morvu::commands::testflight::crashLog {

// Adds `crash-log` to the testflight family.
void add(CLI::App& testflight);

} // namespace morvu::commands::testflight::crashLog
