#pragma once
// The parts of a findings report that don't depend on how it is printed: the order in which
// findings are listed, their JSON document, their lines for people, and the failure that ends
// a check whose findings fail it.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/Findings.h"

namespace morvu::FindingsReport {

// Errors first, then warnings, then notes; findings of one level keep the order they came in.
std::vector<Finding> ordered(std::vector<Finding> findings);

// {"findings": [...]} as JSON text, each finding with level, rule, locale (left out when it has
// none) and message, in the order given.
std::string document(const std::vector<Finding>& findings);

// A finding for people: its marker ("✗" error, "!" warning, "·" note), a blank and its message,
// shown without control characters.
std::string line(const Finding& finding);

// Why the findings fail a check: "2 errors to fix." when there is an error, else, with `strict`,
// "1 warning, with --strict."; none when they pass. Kind failed (exit 1); notes never fail.
std::optional<CLIError> failure(const std::vector<Finding>& findings, bool strict);

} // namespace morvu::FindingsReport
