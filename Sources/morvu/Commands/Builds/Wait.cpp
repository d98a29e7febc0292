// morvu builds wait: follows a build while Apple processes it, until it's processed or testers can
// install it.
#include "morvu/Commands/Builds/Wait.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/BuildWait.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/Timeout.h"

namespace morvu::commands::builds::wait {

// The fields are filled by CLI11 from add; timeout defaults to 60 minutes and testable defaults to
// waiting only until processed.
struct Wait : Command {
    std::optional<std::string> build;
    std::optional<BuildPlatform> platform;
    bool testable = false;
    std::int64_t timeout = 60;
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        cli.add_option("build", build, "The build: its number (45), version and number (\"1.2 (45)\"). The newest when left out.")
            ->type_name("<build>");
        addBuildPlatform(cli, platform, "ios, macos, tvos or visionos.");
        cli.add_flag("--testable", testable, "Until testers can install it, not only until it's processed.");
        addTimeout(cli, timeout, "How long to wait, in minutes.");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        std::optional<BuildReference> reference;
        // Left out, build leaves reference empty and the choice of build to until; given, it is
        // parsed as a BuildReference, e.g. "45" or "1.2 (45)".
        if (build) reference.emplace(*build);
        // The deadline starts here, after sign-in and app resolution, so only the wait itself
        // counts against --timeout.
        const auto deadline = timeoutDeadline(timeout);
        // No cursor is passed, so until has none to resume from and starts following on its own.
        Builds::Wait::until(client, appId, reference, platformWord(platform), testable, deadline, options,
                            std::nullopt);
    }
};

void add(CLI::App& builds) {
    auto wait = std::make_shared<Wait>();
    CLI::App* waitNode = addCommand(
        builds, "wait", "Wait until Apple has processed a build, or until testers can install it.", wait);
    wait->add(*waitNode);
    // The exit value in the footer is read from CLIError::Kind::pending, so the help always
    // matches the enum.
    waitNode->footer("morvu hears from App Store Connect's webhook as Apple moves the build on, or without one checks "
                     "Apple itself at intervals. Exits " +
                     std::to_string(static_cast<int>(CLIError::Kind::pending)) +
                     " when the time's up with the build still on its way: run it again to keep waiting.");
}

} // namespace morvu::commands::builds::wait
