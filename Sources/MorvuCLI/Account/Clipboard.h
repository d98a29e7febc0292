#pragma once
// The clipboard on Linux: the first of wl-copy, xclip and xsel found on PATH, each taking the text
// on its standard input.
#include <optional>
#include <string>
#include <vector>

namespace morvu::Clipboard {

// The arguments that put standard input on the clipboard ({"wl-copy"}, {"xclip", "-selection",
// "clipboard"} or {"xsel", "--clipboard", "--input"}), or nothing when none of them is on PATH.
std::optional<std::vector<std::string>> command();

} // namespace morvu::Clipboard
