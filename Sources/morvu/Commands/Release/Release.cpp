// morvu release: the family that gets a version out: prepare it from the repo, check what App
// Review would trip on, then release it and its phases.
#include <CLI/CLI.hpp>

#include "morvu/Commands/Release/Check.h"
#include "morvu/Commands/Release/Now.h"
#include "morvu/Commands/Release/Phased.h"
#include "morvu/Commands/Release/Prepare.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::release {

void add(CLI::App& root) {
    CLI::App* group = addGroup(root, "release", "Get a version out: prepare it from the repo, check it, then release it and its phases.");
    prepare::add(*group);
    check::add(*group);
    now::add(*group);
    phased::add(*group);
    // Set last: subcommands made after it would show the group's discussion as their own.
    group->footer("morvu release prepare 1.2 makes or renames the version being prepared, attaches its build and sends "
                  "the repo's listing and assets; morvu release check 1.2 says what App Review would trip on; morvu "
                  "submit 1.2 sends it. Releasing, and resuming or completing a phased release, reach users at once, "
                  "so they wait for your approval. morvu status says where each platform's versions are.");
}

} // namespace morvu::commands::release
