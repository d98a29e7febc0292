#pragma once
// Finding one What's New page the way a person names it: by its platform and its version, never by
// its ID.
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Kit/WhatsNewList.h"

namespace morvu::WhatsNewPages {

// The numbers of a version text: split at ".", empty pieces dropped, each piece a whole number
// (an optional sign, then digits) that fits 64 bits or else 0, trailing zeros removed. So 2.5,
// 2.5.0 and 02.5 all give 2 5, and 2.5-beta gives 2.
std::vector<std::int64_t> versionParts(std::string_view version);

// Whether two version texts name the same version by their parts.
bool sameVersion(std::string_view a, std::string_view b);

// The first page, in the list's order, whose platform is exactly `platform` and whose version has
// the same parts as `version`; nullptr when none has.
const WhatsNewPage* find(const WhatsNewList& list, std::string_view platform, std::string_view version);

} // namespace morvu::WhatsNewPages
