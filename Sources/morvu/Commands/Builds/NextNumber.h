#pragma once
// morvu builds next-number: the build number after the app's highest on a platform, for CI.

namespace CLI {
class App;
}

namespace morvu::commands::builds::nextNumber {

// Adds `next-number` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::nextNumber
