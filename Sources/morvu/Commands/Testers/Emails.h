#pragma once
// The testers a command acts on (invite, remove, reinvite): addresses typed after it, a testers
// CSV, or both.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/TestFlight/TestersCsv.h"

namespace CLI {
class App;
}

namespace morvu::commands::testers {

struct Emails {
    std::vector<std::string> emails;
    std::optional<std::string> csv;

    // The addresses as arguments and --csv; one of them is required (exit 2).
    void add(CLI::App& cli);

    std::vector<TestersCSV::Row> rows(const std::optional<std::string>& firstName,
                                      const std::optional<std::string>& lastName) const;
    std::vector<std::string> all() const;
};

} // namespace morvu::commands::testers
