// morvu metadata: the app's App Store listing as files in its repository (pull, push, validate),
// and the app's categories, age rating and Content Rights. Named alone it prints its help.
#include <CLI/CLI.hpp>

#include "morvu/Commands/Metadata/AgeRating.h"
#include "morvu/Commands/Metadata/Categories.h"
#include "morvu/Commands/Metadata/ContentRights.h"
#include "morvu/Commands/Metadata/Pull.h"
#include "morvu/Commands/Metadata/Push.h"
#include "morvu/Commands/Metadata/Validate.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::metadata {

const char* abstract = "An app's App Store listing as files in its repo: pull it, push it, check it; and its "
                       "categories, age rating and content rights.";

const char* discussion =
    "Three layouts are read as they are: morvu's own, JSON with Apple's field names (metadata/app.json, "
    "metadata/listing/<locale>.json, metadata/releases/<version>/<locale>.json with whatsNew and whatToTest; an "
    "\"ios\" or \"macos\" object holds what's only that platform's), fastlane's (fastlane/metadata/) and a JSON file "
    "per language (metadata/app-info/, metadata/version/<version>/). What App Review is told stays App Store "
    "Connect's unless metadata/review.json says otherwise, a release's own metadata/releases/<version>/review.json "
    "over it with only what differs for that release; metadata pull doesn't download it unless you pass "
    "--app-review-info, which writes metadata/review.json. The demo account's password comes from "
    "MORVU_REVIEW_DEMO_PASSWORD where morvu runs, else a review.json's demoAccountPassword or fastlane's "
    "demo_password.txt, and is never printed or pulled.";

void add(CLI::App& root) {
    CLI::App* metadata = addGroup(root, "metadata", abstract);
    // The listing files' commands come first in the group's help.
    pull::add(*metadata);
    push::add(*metadata);
    validate::add(*metadata);
    categories::add(*metadata);
    ageRating::add(*metadata);
    contentRights::add(*metadata);
    // Set last: subcommands made after it would show the group's discussion as their own.
    metadata->footer(discussion);
}

} // namespace morvu::commands::metadata
