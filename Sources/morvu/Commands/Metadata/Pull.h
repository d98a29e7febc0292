#pragma once
// morvu metadata pull: one store version's listing from App Store Connect into the repository's
// listing files.

namespace CLI {
class App;
}

namespace morvu::commands::metadata::pull {

// Adds `pull` to the metadata group.
void add(CLI::App& metadata);

} // namespace morvu::commands::metadata::pull
