#pragma once
// Fetching the bytes of an asset from the address Apple gives for it (Apple's CDN), straight into
// a file, with the retries every request to Apple has.
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

namespace morvu::Assets {

// The most bytes one asset may bring: far above Apple's largest app preview.
inline constexpr std::uint64_t largestDownload = std::uint64_t{4} << 30;

// What a download left in its file.
struct Downloaded {
    std::string md5;      // of the bytes written, 32 lower-case hexadecimal digits
    std::uint64_t size = 0;
};

// Fetches `url` (GET, no header fields of its own, 60 s without progress at most) into `file`,
// written and hashed as the bytes arrive: never held whole in memory. Redirects are followed
// only to https. `file` is created or emptied for each attempt; the caller picks it (a
// temporary folder of its own) and moves it into place. A 2xx answer is the asset; a 4xx other
// than 429 fails at once, anything else is tried three times in all, pausing 3 s then 6 s (see
// `retried`). Throws CLIError unavailable "Apple's CDN didn't give an asset (<status>)." or
// "Couldn't download an asset from Apple: <description>"; CLIError failed with the latter words
// for an address that may not be fetched (not https, or a blank or control character in it);
// the file system's error, unchanged and at once, when the file can't be written; Cancelled
// when `stop` is requested. On any failure the file is removed.
Downloaded download(const std::string& url, const std::filesystem::path& file, std::stop_token stop = {});

} // namespace morvu::Assets
