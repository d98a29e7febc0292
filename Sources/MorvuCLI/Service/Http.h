#pragma once
// The one HTTP transport of the tool. The service client, part uploads to Apple and the download
// host all send through Http::send, so there is exactly one place that talks to libcurl.
//
// Every transfer shares one process-wide connection, DNS and TLS-session cache. The time-out is
// idle-style: a connection must open within it, and a transfer fails when nothing moved for that
// long, so long polls and large uploads are never cut off. Small fixed fetches add a total time
// limit, since a host sending a byte now and then never looks idle. Every answer's body has a
// cap, so no host can fill the memory. Redirects are followed only when a request allows it (a
// download) and only to https, requests go only where Address::isReachable allows (https, or
// plain http to this machine), and TLS is always verified.
#include <chrono>
#include <cstddef>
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

// The answer body a request takes when it names no cap of its own.
inline constexpr std::size_t defaultMaxBody = std::size_t{4} << 20;

struct Request {
    std::string method = "GET";
    std::string url;                      // absolute https:// (or http:// to this machine) address, already encoded
    std::vector<Header> headers;          // sent in this order
    std::optional<std::string> body;      // a body held in memory
    std::optional<FileRange> file;        // or a body read from a file range
    std::chrono::seconds timeout{60};     // connect time-out, and the longest stretch with nothing moving (on Clock's speed)
    // The longest the whole exchange may take, for fetches small enough to have one; none for
    // long polls and uploads, which only the idle time-out bounds.
    std::optional<std::chrono::seconds> totalTimeout;
    // The most answer body taken; past it the transfer stops with a TransportError. A body sent
    // (a file range) is not counted.
    std::size_t maxBody = defaultMaxBody;
    std::stop_token stop;                 // a stop request aborts the transfer with Cancelled
    std::function<void(std::uint64_t)> sent; // told the bytes of the body sent so far (optional)
    // Send exactly the caller's header fields and those HTTP itself needs (Host, Content-Length):
    // none of libcurl's own (Accept, a form Content-Type, Expect). For part uploads, which must
    // carry exactly the fields their plan names.
    bool onlyGivenHeaders = false;
    // When set, the body of a 2xx answer is handed here piece by piece as it arrives (a download
    // streamed to a file) instead of being kept in Answer::body; the body of any other answer is
    // kept as usual, up to the smaller of `maxBody` and defaultMaxBody, since a download's cap is
    // far more than memory should hold of an error page. `maxBody` caps the streamed bytes. An
    // error it throws ends the transfer and comes back from `send` unchanged.
    std::function<void(std::string_view)> receive;
    // How many redirects a GET may follow (downloads): each only to an https address, or from
    // plain http on this machine to plain http on this machine. A redirect elsewhere, past the
    // count, or of any other method is not followed: its answer is given back as it came. Every
    // hop carries the same header fields.
    int redirects = 0;
};

struct Answer {
    int status = 0;                       // the HTTP status code; 0 when the answer was not HTTP
    std::vector<Header> headers;          // of the final answer, in the order received
    std::string body;

    // The value of the first header of that name (names compare without case).
    std::optional<std::string> header(std::string_view name) const;
};

// No answer at all: no connection, name not found, time-out, TLS failure, a file range that
// does not fit its file, an answer larger than the request takes. The text describes the failure
// in a short sentence.
struct TransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file a request's body is read from is not what the range asked of it: the range doesn't lie
// inside the file, or the file came up short while it was being sent (it changed meanwhile).
struct FileChanged : TransportError {
    using TransportError::TransportError;
};

// Sends one request and gives its answer, whatever the status. Throws TransportError when no
// answer came, Cancelled when the request's stop token was triggered, std::invalid_argument for a
// request that must not be sent (a header with control characters, an address that
// Address::isReachable refuses), and whatever the `sent` callback threw (carried past libcurl,
// never thrown through it).
Answer send(const Request& request);

// Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~").
std::string escape(std::string_view text);

} // namespace Http
} // namespace morvu
