#pragma once
// The one HTTP transport of the tool. The service client, part uploads to Apple and the download
// host all send through Http::send, so there is exactly one place that talks to libcurl.
//
// Every transfer shares one process-wide connection, DNS and TLS-session cache. Time-outs are
// idle-style: a connection must open within the time-out, and a transfer fails only when nothing
// moved for that long, so long polls and large uploads are never cut off by a total limit.
// Redirects are never followed, only http and https are spoken, and TLS is always verified.
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace morvu {

// An operation stopped because its caller asked it to stop (a stop_token). It is never turned
// into a CLIError: whoever asked for the stop knows why.
struct Cancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

namespace Http {

struct Header {
    std::string name;
    std::string value;
};

// A body streamed from a range of a file, read as it is sent: never held in memory whole.
struct FileRange {
    std::filesystem::path path;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct Request {
    std::string method = "GET";
    std::string url;                      // absolute http:// or https:// address, already encoded
    std::vector<Header> headers;          // sent in this order
    std::optional<std::string> body;      // a body held in memory
    std::optional<FileRange> file;        // or a body read from a file range
    std::chrono::seconds timeout{60};     // connect time-out, and the longest stretch with nothing moving
    std::stop_token stop;                 // a stop request aborts the transfer with Cancelled
    std::function<void(std::uint64_t)> sent; // told the bytes of the body sent so far (optional)
};

struct Answer {
    int status = 0;                       // the HTTP status code; 0 when the answer was not HTTP
    std::vector<Header> headers;          // of the final answer, in the order received
    std::string body;

    // The value of the first header of that name (names compare without case).
    std::optional<std::string> header(std::string_view name) const;
};

// No answer at all: no connection, name not found, time-out, TLS failure, a file range that
// does not fit its file. The text describes the failure in a short sentence.
struct TransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sends one request and gives its answer, whatever the status. Throws TransportError when no
// answer came, Cancelled when the request's stop token was triggered, and std::invalid_argument
// for a request that must not be sent (a header with control characters, a scheme other than
// http or https).
Answer send(const Request& request);

// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~").
std::string escape(std::string_view text);

} // namespace Http
} // namespace morvu
