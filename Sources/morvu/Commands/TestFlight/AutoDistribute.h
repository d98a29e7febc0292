#pragma once
// morvu testflight auto-distribute: whether an external group gets each new build, sent to Beta App Review for it.

namespace CLI {
class App;
}

namespace morvu::commands::testflight::autoDistribute {

// Adds `auto-distribute` to the testflight family.
void add(CLI::App& testflight);

} // namespace morvu::commands::testflight::autoDistribute
