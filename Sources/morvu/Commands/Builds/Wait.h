#pragma once
// morvu builds wait: waits until Apple has processed a build, or until testers can install it.

namespace CLI {
class App;
}

namespace morvu::commands::builds::wait {

// Adds `wait` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::wait
