#pragma once
// A What's New page's bytes as they are uploaded: a folder packed into a zip archive (with
// libzip, no outside program), or one HTML file as it is, both at most 25 MB.
#include <cstdint>
#include <filesystem>
#include <string>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu::WhatsNewArchive {

// The largest page, inclusive: 25 MB.
inline constexpr std::uintmax_t limit = 26'214'400;

// "That's <n> MB zipped; a page is 25 MB at most." (for a folder) or "That's <n> MB; …" (for a
// file), n the size in whole MB rounded down (failed).
CLIError tooLarge(std::uintmax_t bytes, bool zipped);

// The folder's regular files and folders in a zip archive, entry names relative to the folder
// (its index.html at the archive's top). Every file or folder whose name begins with a dot is
// left out with all it holds. A link is never followed: one anywhere in the folder refuses the
// page, as does any file that isn't a regular file (a FIFO, a device, a socket). The archive is
// made in a private temporary folder (0700) that is removed on every way out. Throws CLIError
// failed "Couldn't zip <folder>." when there is nothing to pack or the archive can't be made,
// and `tooLarge` before reading an archive above the limit.
std::string zipped(const std::filesystem::path& folder);

} // namespace morvu::WhatsNewArchive
