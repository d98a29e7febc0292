/*
 * Starts a stepped App Store rollout of an on-off flag. The steps string is parsed into shares,
 * and the shares are spread into a schedule, one step every given number of days starting now. The
 * schedule is sent as the flag's App Store serving, with the value true. --every is checked while
 * parsing; an empty share list is refused at run time as a usage error.
 */
#include "morvu/Commands/Kit/FlagsRollout.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/JSONValue.h"
#include "MorvuCLI/Kit/FlagBodies.h"
#include "MorvuCLI/Kit/FlagDoneText.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Kit/FlagTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::rollout {

struct Rollout : Command {
    FlagTarget flag;
    // The default steps; a custom --steps must use the same comma-separated form for
    // morvu::Rollout::shares to parse it.
    std::string steps = "1,5,10,25,50,100";
    double every = 1.0;
    ChangeOptions options;

    void add(CLI::App& cli) {
        flag.add(cli);
        valueNamed(cli.add_option("--steps", steps, "The steps' shares, in order.")->capture_default_str(), "steps");
        valueNamed(cli.add_option("--every", every, "Days between steps.")->capture_default_str(), "every");
        options.add(cli);
        addValidation(cli, [this] {
            // Written as !(every > 0) so NaN, which fails every comparison, is refused along with
            // 0 and negative numbers.
            if (!(every > 0)) throw CLI::ValidationError("--every is days between steps, more than 0.");
            // Infinity passes "more than 0" but gives no moment a step could start at.
            if (!std::isfinite(every))
                throw CLI::ValidationError("--every puts the last step after the year 9999: give fewer days between steps.");
        });
    }

    void run() override {
        const auto shares = morvu::Rollout::shares(steps);
        if (shares.empty()) throw CLIError(CLIError::Kind::usage, "--steps takes shares like 1,5,10,25,50,100.");
        // The start is read once and used for both the schedule and the done text, so the two
        // agree.
        const auto start = Clock::now();
        const auto schedule = morvu::Rollout::schedule(shares, every, start);

        // Signing in comes after the steps are checked, so a bad --steps fails before any client
        // is made.
        const auto client = Client::signedIn();
        Change change;
        change.method = "PUT";
        change.path = flag.path(client, "/appstore");
        // The served value is true with no fixed percentage; the schedule carries the shares
        // instead.
        change.body = Serve{JSONValue::boolean(true), std::nullopt, schedule}.encode();
        change.done = MorvuKitText::rolloutStarted(flag.key, shares, every, start);
        options.change(client, change);
    }
};

Subcommand add(CLI::App& flags) {
    auto rollout = std::make_shared<Rollout>();
    CLI::App* node = addCommand(flags, "rollout",
                                "Roll an on-off flag out on the App Store in steps, the first now. Waits for your "
                                "approval.",
                                rollout);
    rollout->add(*node);
    return {node, rollout};
}

} // namespace morvu::commands::kit::flags::rollout
