#pragma once
// morvu release check: what App Review would trip on before a version is submitted.

namespace CLI {
class App;
}

namespace morvu::commands::release::check {

// Adds `check` to the release family.
void add(CLI::App& release);

} // namespace morvu::commands::release::check
