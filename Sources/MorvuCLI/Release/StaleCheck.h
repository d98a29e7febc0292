#pragma once
// Translations that may have fallen behind: a field whose primary-language file changed later
// than the translation's own file.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Listing/Findings.h"
#include "MorvuCLI/Listing/Listing.h"

namespace morvu::ReleaseCheck {

// The fields a translation is compared on, in this order; web addresses never go stale.
inline constexpr std::array<ListingField::Case, 6> translated{
    ListingField::name,     ListingField::subtitle,        ListingField::description,
    ListingField::keywords, ListingField::whatsNew, ListingField::promotionalText,
};

// Warnings (rule "stale") for each translation's fields whose primary file changed strictly
// later than the translation's file, one per pair of files: `files` maps a language to the path
// behind each field (as RepoListing::files), `changed` a path to when it last changed (as
// Metadata::lastChanged). The primary language and "default" are never judged; a field without
// both paths and both moments is passed over. Never fails.
std::vector<Finding> stale(const std::map<std::string, std::map<ListingField, std::string>>& files,
                           const std::map<std::string, Moment>& changed, const std::optional<std::string>& primary);

} // namespace morvu::ReleaseCheck
