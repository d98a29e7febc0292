#pragma once
// morvu builds remove: removes an unfinished upload, one Apple never got the whole file of.

namespace CLI {
class App;
}

namespace morvu::commands::builds::remove {

// Adds `remove` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::remove
