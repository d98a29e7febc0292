#pragma once
// morvu builds distribute: puts a build in TestFlight groups, or takes it out, by the groups' names.

namespace CLI {
class App;
}

namespace morvu::commands::builds::distribute {

// Adds `distribute` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::distribute
