#pragma once
// The order in which a file browser shows names: digits compare by their numeric value
// ("2.png" before "10.png") and letters without regard to case ("a.png" before "B.png").
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Assets {

// Whether `a` goes strictly before `b` in natural order (ICU's en_US collation with numeric
// ordering, letter case ignored). Names that differ only in letter case compare equal.
bool naturalLess(std::string_view a, std::string_view b);

// The names in natural order; names that compare equal keep their order by code points ("A.png"
// before "a.png"), so the order never depends on how a folder happened to be listed.
void sortNaturally(std::vector<std::string>& names);

} // namespace morvu::Assets
