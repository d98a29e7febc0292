#pragma once
// morvu metadata push: sends the repository's listing of one store version to App Store Connect,
// piece by piece (texts, Content Rights, copyright, App Review information), each only when it
// differs.

namespace CLI {
class App;
}

namespace morvu::commands::metadata::push {

// Adds `push` to the metadata group.
void add(CLI::App& metadata);

} // namespace morvu::commands::metadata::push
