#pragma once
// morvu builds upload: a build file from the disk straight to Apple, committed through the service.

namespace CLI {
class App;
}

namespace morvu::commands::builds::upload {

// Adds `upload` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::upload
