// morvu testflight: an app's TestFlight beyond its builds and testers: its test information, its
// groups and their automatic distribution, and what testers did: sessions by day, their feedback
// (saved to a folder on request) and crash logs.
#include <CLI/CLI.hpp>

#include "morvu/Commands/Builds/Submit.h"
#include "morvu/Commands/TestFlight/AutoDistribute.h"
#include "morvu/Commands/TestFlight/CrashLog.h"
#include "morvu/Commands/TestFlight/Feedback.h"
#include "morvu/Commands/TestFlight/Groups.h"
#include "morvu/Commands/TestFlight/Info.h"
#include "morvu/Commands/TestFlight/Sessions.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::testflight {

void add(CLI::App& root) {
    CLI::App* testflight = addGroup(
        root, "testflight",
        "An app's TestFlight: its test information, groups, automatic distribution, testers' sessions by day, and "
        "their feedback and crashes.");
    info::add(*testflight);
    groups::add(*testflight);
    autoDistribute::add(*testflight);
    // The same submit command as the builds family's.
    builds::submit::add(*testflight);
    sessions::add(*testflight);
    feedback::add(*testflight);
    crashLog::add(*testflight);
}

} // namespace morvu::commands::testflight
