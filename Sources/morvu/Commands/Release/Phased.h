#pragma once
// morvu release phased: pauses, resumes or completes the phased release of the version that's out.

namespace CLI {
class App;
}

namespace morvu::commands::release::phased {

// Adds `phased` to the release family.
void add(CLI::App& release);

} // namespace morvu::commands::release::phased
