#pragma once
// morvu metadata validate: the repository's listing checked on its own, without App Store Connect
// but for Apple's display specs.

namespace CLI {
class App;
}

namespace morvu::commands::metadata::validate {

// Adds `validate` to the metadata group.
void add(CLI::App& metadata);

} // namespace morvu::commands::metadata::validate
