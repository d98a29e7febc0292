#pragma once
// TestFlight groups named the way people name them: by the group's ID or by its name.
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu::GroupName {

// The ID of the group that `name` names: the first group, in the list's order, whose ID is
// exactly `name` or whose name equals `name` ignoring case (composed and decomposed letters
// alike; no prefix match, accents count). Throws the notFound CLIError that lists the named
// groups when none matches.
std::string id(std::string_view name, const std::vector<BuildGroup>& groups);

// Whether two names read alike ignoring case: whole texts, canonical equivalents equal, marks kept.
bool sameName(std::string_view a, std::string_view b);

} // namespace morvu::GroupName
