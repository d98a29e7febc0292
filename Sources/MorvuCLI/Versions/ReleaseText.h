#pragma once
// Text renderers for versions, version changes, languages, categories, events and asset pulls.
// They fetch nothing and never fail; each returns lines (or one text) for the caller to print.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Assets/AssetPlans.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::ReleaseText {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Aligned columns; empty cells at the end of a row are dropped so no line ends in blanks.
Lines table(const Rows& rows);
// The title in bold, then each line indented by two spaces; empty lines stay empty.
Lines section(std::string_view title, const Lines& lines, TextStyle style);
// The table's lines indented by two spaces.
Lines rows(const Rows& rows);

// The state dot of a version: green when out or approved, red when rejected, a dim hollow dot
// while being prepared or taken off, amber otherwise.
std::string dot(const StoreVersion& version, TextStyle style);
// One aligned line per version: dot and platform, number, build, state, and how it goes out.
Lines versions(const std::vector<StoreVersion>& versions, TextStyle style, Clock::Moment now);

// "attach build 45 to 1.2, set it to go out once approved and set its copyright", or, done,
// "Attached build 45 to 1.2, …". Empty when there is nothing to say.
std::string versionChange(std::string_view version, const std::optional<std::string>& build,
                          const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& earliest,
                          bool copyright, bool done, Clock::Moment now);

// "Lumen's", "Lens'".
std::string possessive(std::string_view name);
// "en-US and de-DE", or "5 languages" for more than four.
std::string languages(const std::vector<std::string>& locales);
// The possessive of `languages`: "en-US's", "5 languages'".
std::string ofLanguages(const std::vector<std::string>& locales);

// "✓ Set the primary category to Games (Puzzle) and took the secondary off."
std::string categoriesSet(const std::optional<std::string>& primary, const std::vector<std::string>& subcategories,
                          const std::optional<std::string>& secondary,
                          const std::vector<std::string>& secondarySubcategories);

// One change of an event: what changed and what it is now.
struct EventChange {
    std::string what;
    std::string to;
};
// "✓ Set Spring Sale's badge to challenge and its start to …."
std::string eventChange(std::string_view name, const std::vector<EventChange>& changes);

// The report of an assets pull: the head line, the rows, and which pulled files to commit.
Lines pulled(const Rows& rows, std::string_view of, std::int64_t unchanged, const std::set<AssetKind>& kinds,
             TextStyle style);

} // namespace morvu::ReleaseText
