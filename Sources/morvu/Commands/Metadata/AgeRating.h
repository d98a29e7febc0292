#pragma once
// morvu metadata age-rating: App Store Connect's age rating questions, the answers and the rating they give, shown or set.

namespace CLI {
class App;
}

namespace morvu::commands::metadata::ageRating {

// Adds the `age-rating` group (view and set) to the metadata group.
void add(CLI::App& metadata);

} // namespace morvu::commands::metadata::ageRating
