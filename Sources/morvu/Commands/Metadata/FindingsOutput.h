#pragma once
// The findings report that metadata validate shares with release check.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/Findings.h"

namespace morvu {
struct TableOptions;
}

namespace morvu::commands::metadata {

// Prints the findings, errors first, then warnings, then notes: as lines for people with the
// closing line `ready` (a sentence without its full stop) and, after it, "Next: " and the hint;
// as CSV or Markdown rows with the closing line on standard error; or as the JSON document
// {"findings": [...]}, with the `next` commands only when the findings pass. Then throws
// CLIError (failed) when an error, or with `strict` a warning, fails the check.
void report(std::vector<Finding> findings, const TableOptions& options, bool strict, std::string_view ready,
            const std::optional<std::string>& hint, const std::map<std::string, std::string>& next);

} // namespace morvu::commands::metadata
