#pragma once
// The report of a flag check for people, and the line it fails with.
#include <cstdint>
#include <string>
#include <vector>

#include "MorvuCLI/Kit/FlagScan.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

// A summary ("The code reads 2 flags; morvu has 3."), then, when there is any, an empty line and
// the findings: "✗ … isn't in morvu." a missing read, "· … never read in this code." an unread
// key, and a closing line (what to make next, or "✓ Every flag …"). Keys and files come from
// source and the service, so they are shown without control characters.
std::vector<std::string> flagsCheck(std::int64_t reads, std::int64_t flags, const std::vector<FlagRead>& missing,
                                    const std::vector<std::string>& unread, const std::string& folder,
                                    const TextStyle& style);

// "✗ 1 flag to make." / "✗ 1,200 flags to make."
std::string flagsToMake(std::int64_t count);

} // namespace morvu::MorvuKitText
