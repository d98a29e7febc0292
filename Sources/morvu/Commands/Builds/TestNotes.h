#pragma once
// morvu builds test-notes: a build's What to Test in one language.

namespace CLI {
class App;
}

namespace morvu::commands::builds::testNotes {

// Adds `test-notes` to the builds family.
void add(CLI::App& builds);

} // namespace morvu::commands::builds::testNotes
