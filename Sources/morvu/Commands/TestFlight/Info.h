#pragma once
// morvu testflight info: the app's test information, shown or set.

namespace CLI {
class App;
}

namespace morvu::commands::testflight::info {

// Adds the `info` group (view and set) to the testflight family.
void add(CLI::App& testflight);

} // namespace morvu::commands::testflight::info
