#pragma once
// morvu release prepare: gets one version ready for App Review from the repository.

namespace CLI {
class App;
}

namespace morvu::commands::release::prepare {

// Adds `prepare` to the release family.
void add(CLI::App& release);

} // namespace morvu::commands::release::prepare
