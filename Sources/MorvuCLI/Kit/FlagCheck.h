#pragma once
// The flag keys an app's code reads set against the flags the service holds: the reads whose key
// the service lacks (missing, which fails a check) and the service's keys no code reads (unread,
// which never does). Keys are compared exactly, letter case included.
#include <cstdint>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/FlagScan.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Terminal/Table.h"

namespace morvu {

struct FlagCheck {
    std::int64_t reads = 0;         // distinct keys the code reads
    std::int64_t flags = 0;         // distinct keys the service holds
    std::vector<FlagRead> missing;  // in the order of the reads (by key)
    std::vector<std::string> unread; // ascending

    // `reads` as the scan gives them: one a key, sorted by key.
    static FlagCheck of(const std::vector<FlagRead>& reads, const FlagList& list);

    // {"missing": [{"file", "key", "line"}], "reads": n, "unread": [...]}, every member always.
    Json report() const;
    // Key, State, File, Line: the missing reads first, then the unread keys.
    Table table() const;
};

} // namespace morvu
