// morvu release check: the options, the sign-in, the app and how the repo's listing is read; the
// library's check does the reads and the rules, and the findings are reported as metadata
// validate reports its own. It sends no change.
#include "morvu/Commands/Release/Check.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Release/ReleaseCheck.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Metadata/FindingsOutput.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::release::check {

// Holds the version target, the `--strict` choice, the layout used to read the repo's listing, and
// the table options that shape how findings print.
struct Check : Command {
    VersionTargetOptions version;
    bool strict = false;
    LayoutOption layout;
    TableOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        cli.add_flag("--strict", strict, "Fail on warnings too.");
        layout.add(cli);
        options.add(cli);
    }

    void run() override {
        // `Start` begins with app ID 0 and an empty root and repo; the lines below fill them. The
        // app ID is resolved only after sign-in, because resolving needs the client already stored
        // in `start`.
        morvu::ReleaseCheck::Start start{Client::signedIn(), 0, version.platformWord(), version.version, {}, {},
                                  version.target.app};
        start.appId = version.target.resolve(start.client);
        start.root = Project::root(std::filesystem::current_path());
        // The platform word is copied into a local so the reader lambda captures its own string by
        // value and does not depend on `start` after `run` takes it.
        const std::string platform = start.platform;
        // Each call reads one named item of the repo's listing for this platform through the
        // layout option. Because it captures `this`, the `Check` object must outlive every call
        // made inside `ReleaseCheck::run`.
        start.repo = [this, platform](const std::string& name) { return layout.read(name, platform); };
        auto outcome = morvu::ReleaseCheck::run(start);
        // The findings are moved into the report; `strict`, the outcome's readiness, its hint and
        // its next commands decide how the report ends and whether the command fails on warnings.
        metadata::report(std::move(outcome.findings), options, strict, outcome.ready, outcome.hint, outcome.next);
    }
};

void add(CLI::App& release) {
    auto check = std::make_shared<Check>();
    CLI::App* node = addCommand(release, "check",
                                "Say what App Review would trip on before you submit a version: exits 1 on an error, "
                                "and with --strict on a warning.",
                                check);
    // The options are bound on the node before the footer is set; the footer is only help text
    // shown under the command.
    check->add(*node);
    node->footer(
        "Checks what App Store Connect will have, the repo's listing over its own: Apple's limits and what it requires "
        "in every language, placeholder text, translations older than the primary language's, keywords, the version "
        "and its build (processed, answered, not about to expire in TestFlight), what App Review is told, the assets "
        "(videos are measured from their files' headers), the version's What's New page and the flags the code "
        "reads. Says how long App Review takes now.");
}

} // namespace morvu::commands::release::check
