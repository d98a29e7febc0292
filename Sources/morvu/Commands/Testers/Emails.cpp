/*
 * Registers where a command's testers come from, positional addresses and --csv, and passes both
 * to Testers to get rows or a flat address list. The check added here rejects a call that gives
 * neither.
 */
#include "morvu/Commands/Testers/Emails.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/TestFlight/Testers.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"

namespace morvu::commands::testers {

void Emails::add(CLI::App& cli) {
    cli.add_option("emails", emails, "Their email addresses.");
    // The csv extension is passed to Completion::files for shell completion of the --csv path.
    Completion::files(cli.add_option("--csv", csv, "A CSV of testers: first name, last name, email, groups.")->option_text("<csv>"), {"csv"});
    addValidation(cli, [this] {
        if (emails.empty() && !csv) throw CLI::ValidationError("Give their email addresses, or --csv.");
    });
}

// Forwards both sources and the names untouched.
std::vector<TestersCSV::Row> Emails::rows(const std::optional<std::string>& firstName,
                                          const std::optional<std::string>& lastName) const {
    return Testers::rows(emails, csv, firstName, lastName);
}

std::vector<std::string> Emails::all() const { return Testers::all(emails, csv); }

} // namespace morvu::commands::testers
