#pragma once
// morvu testflight feedback: what testers sent, or with --save every page of it written to a folder.

namespace CLI {
class App;
}

namespace morvu::commands::testflight::feedback {

// Adds `feedback` to the testflight family.
void add(CLI::App& testflight);

} // namespace morvu::commands::testflight::feedback
