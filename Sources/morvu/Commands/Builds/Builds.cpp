// morvu builds: an app's TestFlight builds. List them, name the newest or the next number, upload
// one and wait for Apple, remove an unfinished upload, and act on one build: expire it, answer its
// export compliance, submit it to Beta App Review, put it into groups and set its What to Test.
// `builds` alone lists.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Builds/Compliance.h"
#include "morvu/Commands/Builds/Distribute.h"
#include "morvu/Commands/Builds/Expire.h"
#include "morvu/Commands/Builds/Latest.h"
#include "morvu/Commands/Builds/List.h"
#include "morvu/Commands/Builds/NextNumber.h"
#include "morvu/Commands/Builds/Remove.h"
#include "morvu/Commands/Builds/Submit.h"
#include "morvu/Commands/Builds/TestNotes.h"
#include "morvu/Commands/Builds/Upload.h"
#include "morvu/Commands/Builds/Wait.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::builds {

void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    // `builds` alone lists: the family's own command is the list, with the list's options working
    // on the family itself without showing in its help.
    CLI::App* builds = addCommand(
        root, "builds", "An app's TestFlight builds: list them, upload one, wait for Apple, and what to do with each.",
        list);
    builds->require_subcommand(0, 1);
    list->add(*builds);
    hideOptions(*builds);
    // A subcommand chose itself before the family's callback runs; the family then keeps out of
    // the way, so the list runs only when no subcommand was named.
    addValidation(*builds, [builds] {
        if (!builds->get_subcommands().empty()) builds->final_callback({});
    });

    list::add(*builds, list);
    latest::add(*builds);
    nextNumber::add(*builds);
    upload::add(*builds);
    remove::add(*builds);
    wait::add(*builds);
    expire::add(*builds);
    compliance::add(*builds);
    submit::add(*builds);
    distribute::add(*builds);
    testNotes::add(*builds);

    // Set last: subcommands made after it would show the family's discussion as their own.
    builds->footer("A build is named by its number (45), its version and number (\"1.2 (45)\") or Apple's ID. "
                   "Expiring one, or removing an unfinished upload, can't be undone, so it waits for your approval "
                   "in the morvu app; the rest apply at once. Waiting listens for App Store Connect's webhook, set up "
                   "in the morvu app's Settings \u2192 App Store Connect; without it, morvu checks Apple itself at "
                   "intervals.");
}

} // namespace morvu::commands::builds
