#pragma once
// A batch of one-time offer codes reaches the user only as a file that only they can read: the
// service's answer (Apple's CSV) is written there byte for byte and never printed, not even as
// JSON. This is the download of a batch, the wait for Apple to make a new one first, and the
// writing of the file with its report.
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu::OfferDownload {

// How long Apple may take to make a batch.
inline constexpr std::chrono::seconds limit{3600};
// The pauses before each check of a batch in the making, in minutes: the first check comes a
// minute after the start, never at once.
inline constexpr std::array<int, 15> gaps{1, 1, 2, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// Writes the bytes unchanged to a private file at `path`, exactly as typed (PrivateFile::write:
// mode 0600, nothing there is written over without `force`, nothing half-written), then reports
// how many codes it holds: "✓ Wrote 500 codes to codes.csv, readable only by you." and a dimmed
// reminder, or with JSON output only {"codes": 500, "file": "codes.csv"}. A failure to write
// prints nothing and throws PrivateFile's CLIError.
void write(std::string_view bytes, const std::string& path, bool force, const Output& output);

// Downloads the batch at `batchPath` (OfferPaths::batch) into the file as `write` does. A 404
// fails as notFound (7): the batch isn't the offer's; any other refusal as the client's error.
void fetch(const Client& client, std::string_view batchPath, const std::string& path, bool force,
           const Output& output);

// Waits for Apple to make the batch at `batchPath`, then fetches it. It checks the batch after
// each of the `gaps`, on the clock: a 2xx answer means the codes exist; a 5xx, or a 409 whose
// error is exactly "codes_not_ready", means not yet; any other answer fails as the client's
// error. An unreachable service is tried again every 10 s at the same gap while that still comes
// before the hour is over, else it fails as pending (exit 10) "The time ran out …". A wake-up
// that would not come before the hour is over fails as pending: "Apple is still making them
// after an hour. Later: <later>". A failed wait writes nothing.
void waiting(const Client& client, std::string_view batchPath, const std::string& path, bool force,
             std::string_view later, const Output& output);

} // namespace morvu::OfferDownload
