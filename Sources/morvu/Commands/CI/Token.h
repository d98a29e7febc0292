#pragma once
// morvu ci token: a sign-in for one app, put where CI reads it.

namespace CLI {
class App;
}

namespace morvu::commands::ci::token {

// Adds `token` to the ci group.
void add(CLI::App& ci);

} // namespace morvu::commands::ci::token
