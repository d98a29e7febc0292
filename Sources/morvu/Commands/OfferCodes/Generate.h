#pragma once
// morvu offer-codes generate: make an offer's codes, a batch of one-time codes or a custom code;
// with --wait and --file, wait for Apple and write the batch to a private file.
#include "morvu/Frame/Command.h"

namespace morvu::commands::offercodes::generate {

// Adds `generate` to the offer-codes family.
Subcommand add(CLI::App& family);

} // namespace morvu::commands::offercodes::generate
