#pragma once
#include <string>
#include <vector>

namespace morvu::ReleaseCheck {

// Names several things in one English sentence: "x", "x and y", "x, y and z" (or "or" in
// place of "and" when `either` is true). No comma before the conjunction.
std::string list(const std::vector<std::string>& items, bool either);

} // namespace morvu::ReleaseCheck
