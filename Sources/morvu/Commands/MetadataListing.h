#pragma once
// The listing files' commands of the metadata group (pull, push, validate), and the findings
// report that validate shares with the release check.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/Findings.h"

namespace CLI {
class App;
}

namespace morvu {

struct TableOptions;

// Adds pull, push and validate to the metadata group, in that order.
void addListingFiles(CLI::App& metadata);

// Each adds its one command to the metadata group.
void addMetadataPull(CLI::App& metadata);
void addMetadataValidate(CLI::App& metadata);

// Prints the findings, errors first, then warnings, then notes: as lines for people with the
// closing line `ready` (a sentence without its full stop) and, after it, "Next: " and the hint;
// as CSV or Markdown rows with the closing line on standard error; or as the JSON document
// {"findings": [...]}, with the `next` commands only when the findings pass. Then throws
// CLIError (failed) when an error, or with `strict` a warning, fails the check.
void report(std::vector<Finding> findings, const TableOptions& options, bool strict, std::string_view ready,
            const std::optional<std::string>& hint, const std::map<std::string, std::string>& next);

} // namespace morvu
