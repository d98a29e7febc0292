#pragma once
// morvu release now: releases the approved version that waits for the developer.

namespace CLI {
class App;
}

namespace morvu::commands::release::now {

// Adds `now` to the release family.
void add(CLI::App& release);

} // namespace morvu::commands::release::now
