#pragma once
// What a shell makes of a command line the tool printed for people to paste.
#include <string>
#include <vector>

namespace morvu::test {

// The words bash makes of `line` pasted as printed, without the leading "morvu".
std::vector<std::string> pasted(const std::string& line);

} // namespace morvu::test
