#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/TestFlight/TestInfo.h"

namespace morvu::NextFor {

// How commands name a build: by its number, else (a number no shell word can hold, Next::canName)
// by Apple's ID of it when that reads back as an ID (BuildReference), else by the number still,
// whose commands are then left out.
const std::string& buildWord(const ManagedBuild& build);

// What the test information still lacks, in the order of its `missing` list.
std::vector<Next::Need> needs(const TestInfo& info);
Next::Commands build(const ManagedBuild& build, std::int64_t app);

} // namespace morvu::NextFor
