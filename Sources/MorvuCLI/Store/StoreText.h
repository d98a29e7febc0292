#pragma once
// Store answers rendered as lines for people.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::StoreText {

// A suggested command line wrapped for a terminal. The command is split into shell words at
// spaces outside single quotes (a backslash escapes the next character; quotes and backslashes
// stay in their words so the lines paste back into a shell); each word starting with "--" begins
// a new group and the other words join the group before them. Groups are added to the line while
// they fit in `width` characters, keeping room for a later " \" when more groups follow; a line
// that is full ends in " \" and the next starts with `then`. The first line starts with `first`.
// A group longer than the width gets a line of its own and is never cut.
std::vector<std::string> runnable(std::string_view command, std::string_view first, std::string_view then,
                                  std::int64_t width);

} // namespace morvu::StoreText
