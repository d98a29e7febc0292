// morvu ci: morvu in CI, with a token for one app kept in the CI's secrets.
#include <CLI/CLI.hpp>

#include "morvu/Commands/CI/Token.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::ci {

void add(CLI::App& root) {
    auto* group = addGroup(root, "ci", "morvu in CI: a token for one app, kept in the CI's secrets.");
    token::add(*group);
}

} // namespace morvu::commands::ci
