#pragma once
// morvu builds expire: testers can't install the build any more, nor open it.

namespace CLI {
class App;
}

namespace morvu::commands::builds::expire {

// Adds `expire` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::expire
