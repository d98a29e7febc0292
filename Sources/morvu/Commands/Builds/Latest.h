#pragma once
// morvu builds latest: the newest build on a platform, its version and number, for scripts.

namespace CLI {
class App;
}

namespace morvu::commands::builds::latest {

// Adds `latest` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::latest
