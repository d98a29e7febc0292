#pragma once
// Files only their owner can read (mode 0600), for what works like cash or a password: offer codes
// and CI tokens. Nothing already at the path is written over without `force`, and a link at the
// path is never followed.
#include <string>
#include <string_view>

namespace morvu::PrivateFile {

// The early check, made before anything is asked of the service: without `force`, anything at the
// path (a file, a folder, a link, even one whose target is gone) is refused with
// "<path> is already there, so it's left as it is. --force writes over it." (failed).
void checkFree(const std::string& path, bool force);

// Writes the bytes to a file of mode 0600 at the path, taken exactly as given (relative to the
// working folder, no "~", no folders made), through Files::writeAtomically: the bytes go to a new
// private file in the same folder that is then put at the path whole, so a failure never leaves
// part of a file behind.
// Without `force` it is put there only if nothing is at the path, so of two runs racing for one
// path one wins and the other is refused. With `force` it is renamed over the path: a link there
// is replaced, never followed, and the old file stays whole until the new one is complete.
// Failures (CLIError, failed): the "already there" refusal; "Couldn't write <path>: <reason>.";
// "Couldn't make <path> readable only by you."; "Couldn't write <path>.".
void write(std::string_view bytes, const std::string& path, bool force);

} // namespace morvu::PrivateFile
