#pragma once
#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace morvu::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the fake service received it.
struct RecordedRequest {
    std::string method;
    std::string path;      // as sent, still percent-encoded
    std::string rawQuery;  // the query string as sent, without "?"
    HeaderList queryItems; // decoded, in the order sent ("+" reads as a space)
    HeaderList headers;    // by name
    std::string body;      // the bytes sent, unchanged

    // The first header of that name (any letter case); nothing when absent.
    std::optional<std::string> header(std::string_view name) const;
    // The first query item of that name (exact); nothing when absent.
    std::optional<std::string> query(std::string_view name) const;
    // The body read as JSON; throws when it is not JSON.
    Json json() const;
};

using RouteHandler = std::function<void(const RecordedRequest&, httplib::Response&)>;

// The answers of one route. The builder methods shape the current answer; `then()` starts the
// next one. Requests take the answers in order and the last one repeats.
class Route {
public:
    // A JSON body with that status.
    Route& json(int status, std::string body);
    // Only a status, no body.
    Route& status(int code);
    // Adds a response header.
    Route& header(std::string name, std::string value);
    // Any body (binary kept exactly) with its content type.
    Route& body(std::string contentType, std::string bytes);
    // Full control: the handler fills the response from the request.
    Route& handler(RouteHandler fn);
    // Waits this long before answering (cut short when the service stops).
    Route& delay(std::chrono::milliseconds wait);
    // Closes the connection without answering.
    Route& drop();
    // Sends the body one byte at a time, `every` apart, without announcing its length (chunked),
    // as a host that keeps a transfer barely alive does.
    Route& drip(std::chrono::milliseconds every);
    // Announces the body's whole length but closes the connection after its first `bytes` bytes.
    Route& cutAfter(std::size_t bytes);
    // Hangs up as soon as the request's head has come, before any of its body is read: a client
    // still sending the body sees the connection drop in the middle of it. The request is
    // recorded without a body.
    Route& dropWhileSending();
    // Runs `fn` once the request's head has come and before its body is read (a client sending a
    // body larger than the connection's buffers is held in the middle of it meanwhile); then the
    // request is taken and answered as the rest of this answer says.
    Route& beforeBody(std::function<void()> fn);
    // Starts the next answer in the sequence.
    Route& then();

private:
    friend class FakeService;
    struct Answer {
        int status = 200;
        HeaderList headers;
        std::string contentType;
        std::string body;
        RouteHandler handler;
        std::chrono::milliseconds delay{0};
        bool drop = false;
        std::optional<std::chrono::milliseconds> drip;
        std::optional<std::size_t> cutAfter;
        bool dropWhileSending = false;
        std::function<void()> beforeBody;
    };
    Route(std::string method, std::string path, bool prefix);
    bool matches(std::string_view method, std::string_view path) const;
    Answer& current();
    Answer take();
    // The answer the next request takes, left for it.
    Answer peek();

    std::string method_;
    std::string path_;
    bool prefix_;
    std::mutex mutex_;
    std::vector<Answer> answers_;
    size_t next_ = 0;
};

// The morvu service (and Apple's upload and download addresses) played by a local HTTP server
// on 127.0.0.1 at a free port, for the lifetime of the value. Unmatched requests get 404 with
// {"error":"not_found"}.
class FakeService {
public:
    FakeService();
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // "http://127.0.0.1:PORT"
    std::string url() const;
    int port() const { return port_; }

    // A route for exactly this method and path (path without query). A later route for the
    // same method and path replaces the earlier one.
    Route& on(std::string method, std::string path);
    // A route for every path that starts with the prefix; exact routes win over prefixes,
    // and a longer prefix over a shorter one.
    Route& onPrefix(std::string method, std::string prefix);

    // Every request received so far, in order of arrival.
    std::vector<RecordedRequest> requests() const;
    // The requests for exactly this method and path.
    std::vector<RecordedRequest> requests(std::string_view method, std::string_view path) const;

private:
    Route& add(std::string method, std::string path, bool prefix);
    void answer(const httplib::Request& request, httplib::Response& response);
    // What a route does before the request's body is read (beforeBody, dropWhileSending); true
    // when that was its whole answer.
    bool answerEarly(const httplib::Request& request);
    std::shared_ptr<Route> find(std::string_view method, std::string_view path) const;
    // Waits, cut short when the service stops; false once it is stopping.
    bool wait(std::chrono::milliseconds duration);

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::vector<std::shared_ptr<Route>> routes_;
    std::vector<RecordedRequest> requests_;
};

} // namespace morvu::test
