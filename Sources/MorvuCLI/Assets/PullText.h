#pragma once
// The report of an assets pull for people: the head line, one row per display written, and
// which pulled files to commit. It fetches nothing and never fails.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::PullText {

// "✓ Wrote 2 displays of <of> (3 unchanged):", the rows indented, then the dimmed line that says
// which pulled.json files to commit with them.
std::vector<std::string> lines(const std::vector<Columns::Row>& rows, std::string_view of, std::int64_t unchanged,
                               const std::set<AssetKind>& kinds, TextStyle style);

} // namespace morvu::PullText
