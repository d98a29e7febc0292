#pragma once
// morvu metadata categories: the app's primary and secondary categories on the App Store, shown or set.

namespace CLI {
class App;
}

namespace morvu::commands::metadata::categories {

// Adds the `categories` group (view and set) to the metadata group.
void add(CLI::App& metadata);

} // namespace morvu::commands::metadata::categories
