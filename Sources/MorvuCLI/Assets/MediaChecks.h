#pragma once
// The media checks: one asset file's measured facts held against what one display takes, with
// every way the file falls short worded as a clause without subject or full stop, written to
// follow the file's name ("has no sound track, which Apple needs here (a silent one will do)").
// The checks read nothing from disk and ask nothing of the service; they never join clauses and
// never throw. The checks of a spec are members of the catalog's records (AssetDisplay::problems,
// ImageSpec::problems, VideoSpec::problems in Assets/DisplayCatalog.h) and are defined here with
// the file checks they share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/DisplayCatalog.h"

namespace morvu::Assets {

// The extension and byte-limit problems of a file, in that order. The extension (as it is,
// without the dot) is checked only against a list that is there and not empty, in lower case;
// the byte limit, when there is one, is inclusive.
std::vector<std::string> fileProblems(std::int64_t bytes, std::string_view fileExtension,
                                      const std::optional<std::int64_t>& maxBytes,
                                      const std::optional<std::vector<std::string>>& extensions);

} // namespace morvu::Assets
