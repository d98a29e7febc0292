#pragma once
// Sends the bytes of a file straight to Apple's upload addresses, in the parts the service
// planned. Every upload of the tool (asset files, builds, product images, event media) goes this
// way: the caller asks the service for the plan first and tells it the upload is done afterwards;
// in between, `PartUploader::send` carries out the plan.
#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

#include "MorvuCLI/Service/UploadPart.h"

namespace morvu::PartUploader {

// Told after each finished part: (finished parts so far, all parts of the plan).
using Progress = std::function<void(int finished, int all)>;

// The time-out of one part's request: its connection must open, and its bytes keep moving,
// within this.
inline constexpr std::chrono::seconds partTimeout{300};

// Sends every part of `parts` from `file`, at most `concurrently` (at least 1) in flight at once,
// in the plan's order, each streamed from its byte range of the file (never the whole file, nor
// a whole part, in memory). Each part's request carries the part's method, address and headers
// and no header of the transport's own choosing beyond what HTTP itself needs (Host,
// Content-Length); the address must be https (plain http only to this machine), TLS is verified,
// and redirects are not followed. `progress` runs on the calling thread after each part finishes,
// in the order they finish, never twice at once; the next part starts only after it returned.
//
// Throws, at the first part that fails (parts in flight are stopped and awaited first; parts not
// yet started never start):
// - std::filesystem::filesystem_error when the file can't be opened or measured (the system's
//   own error);
// - CLIError failed "<file name> changed while it was being sent." when a part's range doesn't
//   lie inside the file (checked before any byte of it is read or sent) or its bytes ran short
//   while sending; a part with a negative offset or length is refused the same way, before
//   anything is sent;
// - CLIError failed naming the part when its method, address or a header can't be sent
//   (control characters, an address that isn't https);
// - CLIError unavailable "Apple took no part of <file name> (<status>)." when Apple refused it
//   (a 4xx other than 429 at once, anything else after three attempts, see `retried`);
// - CLIError unavailable "Couldn't send <file name> to Apple: <description>" when no answer came
//   after three attempts;
// - Cancelled when `stop` was requested.
// The file name in messages is the last component of `file`. An empty plan opens nothing, sends
// nothing and never calls `progress`.
void send(const std::filesystem::path& file, const std::vector<UploadPart>& parts, int concurrently,
          const Progress& progress = {}, std::stop_token stop = {});

} // namespace morvu::PartUploader
