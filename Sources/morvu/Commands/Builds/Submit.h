#pragma once
// morvu builds submit (and morvu testflight submit): a build to Beta App Review, for external
// groups.

namespace CLI {
class App;
}

namespace morvu::commands::builds::submit {

// Adds `submit` to a family: builds and testflight both hold it.
void add(CLI::App& family);

} // namespace morvu::commands::builds::submit
