#pragma once
// morvu kit whats-new upload: a What's New page from a folder with index.html (packed into a zip
// archive) or from one HTML file, sent to morvu as one body.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::whatsNew::upload {

// Adds `upload` to the whats-new group.
Subcommand add(CLI::App& whatsNew);

} // namespace morvu::commands::kit::whatsNew::upload
