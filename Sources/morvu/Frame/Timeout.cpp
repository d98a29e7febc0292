/*
 * Declares --timeout in minutes with a check after the parse that the minutes convert to seconds;
 * timeoutDeadline relies on that check and dereferences the conversion without one.
 */
#include "morvu/Frame/Timeout.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Service/Waiting.h"
#include "morvu/Frame/Command.h"

namespace morvu {

void addTimeout(CLI::App& cli, std::int64_t& timeout, const std::string& help) {
    cli.add_option("--timeout", timeout, help)->option_text("<timeout>");
    addValidation(cli, [&timeout] {
        if (Waiting::timeoutSeconds(timeout)) return;
        // The message names the int64 range divided by 60; a positive count that fails is reported
        // against the top of that range, and any other count against the bottom.
        const std::int64_t most = std::numeric_limits<std::int64_t>::max() / 60;
        const std::int64_t least = std::numeric_limits<std::int64_t>::min() / 60;
        if (timeout > 0) throw CLI::ValidationError("--timeout can't be more than " + Format::number(most) + " minutes.");
        throw CLI::ValidationError("--timeout can't be less than " + Format::number(least) + " minutes.");
    });
}

Clock::Moment timeoutDeadline(std::int64_t timeout) {
    return Waiting::deadlineAfter(*Waiting::timeoutSeconds(timeout));
}

} // namespace morvu
