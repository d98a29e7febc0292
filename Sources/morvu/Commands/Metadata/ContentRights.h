#pragma once
// morvu metadata content-rights: whether the app uses content of others, shown or answered.

namespace CLI {
class App;
}

namespace morvu::commands::metadata::contentRights {

// Adds the `content-rights` group (view and set) to the metadata group.
void add(CLI::App& metadata);

} // namespace morvu::commands::metadata::contentRights
