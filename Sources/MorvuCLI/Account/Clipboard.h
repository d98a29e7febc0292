#pragma once
// The clipboard on Linux: the first of wl-copy, xclip and xsel found on PATH (Program::find's
// rule), each taking the text on its standard input.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Clipboard {

// The arguments that put standard input on the clipboard ({"wl-copy"}, {"xclip", "-selection",
// "clipboard"} or {"xsel", "--clipboard", "--input"}), or nothing when none of them is on PATH.
std::optional<std::vector<std::string>> command();

// Puts the token on the clipboard with command()'s program. The program's standard output and
// error go to the null device: xclip (and wl-copy without --foreground) stays behind in the
// background to serve the selection, and must not hold the tool's own output open, or
// `t=$(morvu ci token --copy …)` would wait until the selection changes.
// Throws CLIError (failed): "No clipboard program was found (wl-copy, xclip or xsel). Install one,
// or use --file." when there is none, else SignIn::handOver's failures.
void copy(std::string_view token);

} // namespace morvu::Clipboard
