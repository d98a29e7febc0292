#pragma once
// morvu builds compliance: answers a build's export compliance, using no encryption that needs documents.

namespace CLI {
class App;
}

namespace morvu::commands::builds::compliance {

// Adds `compliance` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::compliance
