/*
 * Tests for Http::send, the transport below Client. It takes a Request (url, method, headers, an
 * optional body or file range, limits and callbacks) and either returns an answer with status,
 * body and headers or throws TransportError, FileChanged, Cancelled or std::invalid_argument. Each
 * test aims a Request at a FakeService through the get helper, sends it, and compares what the
 * fake recorded with what was asked for. The tests cover what is sent and what is refused before
 * sending, time and size limits, callbacks during a transfer, redirects, use from many threads at
 * once, and Http::escape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <chrono>
#include <stop_token>
#include <thread>

#include "MorvuCLI/Service/Http.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"

namespace morvu::HttpTests {
namespace {

using namespace std::chrono_literals;
using test::FakeService;

// Builds a default Request, which is a GET unless its method is changed, aimed at the fake's url
// plus path. Tests then set the method, headers, body or file on the copy.
Http::Request get(const FakeService& service, const std::string& path) {
    Http::Request request;
    request.url = service.url() + path;
    return request;
}

// A port on this machine that nothing listens on: bound, then closed again.
std::string deadAddress() {
    // The port stays owned only while the inner FakeService lives, so a later connection there
    // finds no listener, unless something else takes the port in the meantime.
    int port = 0;
    {
        FakeService gone;
        port = gone.port();
    }
    return "http://127.0.0.1:" + std::to_string(port) + "/v1/me";
}

// Only the two given headers plus what libcurl adds itself go out: no Content-Type, Expect or
// Authorization. Looking up an answer header ignores case ("x-extra" finds "X-Extra") and trims
// the spaces around its value.
TEST(Http, SendsOnlyTheHeadersAskedForAndGivesTheAnswer) {
    FakeService service;
    service.on("GET", "/v1/me").json(200, R"({"ok":true})").header("X-Extra", "  spaced  ");
    auto request = get(service, "/v1/me");
    request.headers = {{"Accept", "application/json"}, {"App-Version", "1.1.2"}};

    auto answer = Http::send(request);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"ok":true})");
    EXPECT_EQ(answer.header("x-extra"), "spaced");
    EXPECT_FALSE(answer.header("X-Missing"));

    auto sent = service.requests().at(0);
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_EQ(sent.header("App-Version"), "1.1.2");
    EXPECT_FALSE(sent.header("Content-Type"));
    EXPECT_FALSE(sent.header("Expect"));
    EXPECT_FALSE(sent.header("Authorization"));
}

// A POST without a body keeps its method and sends an empty body with no Content-Type.
TEST(Http, PostWithoutBodySendsAnEmptyBodyWithoutContentType) {
    FakeService service;
    service.on("POST", "/v1/auth/logout").status(204);
    auto request = get(service, "/v1/auth/logout");
    request.method = "POST";

    EXPECT_EQ(Http::send(request).status, 204);
    auto sent = service.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "");
    EXPECT_FALSE(sent.header("Content-Type"));
}

// Content-Type comes only from the caller's headers, and a body of more than 5000 bytes arrives
// whole under PATCH.
TEST(Http, BodyGoesWithTheCallersContentTypeAndMethod) {
    FakeService service;
    service.on("PATCH", "/thing").status(200);
    auto request = get(service, "/thing");
    request.method = "PATCH";
    request.headers = {{"Content-Type", "application/json"}};
    std::string big(5000, 'x'); // large enough that curl would otherwise pause for 100-continue
    request.body = R"({"a":")" + big + R"("})";

    EXPECT_EQ(Http::send(request).status, 200);
    auto sent = service.requests().at(0);
    EXPECT_EQ(sent.body, *request.body);
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
}

// With file set, the body is read from the file rather than from request.body: 70000 bytes
// starting at offset 1234. Content-Length equals the range length, and the sent callback's last
// report is the full 70000.
TEST(Http, StreamsAFileRangeAsTheBody) {
    test::TempDir dir;
    std::string content;
    // The content cycles through 26 letters, so reading from a wrong offset shows up as different
    // bytes.
    for (int i = 0; i < 100000; ++i) content += static_cast<char>('a' + i % 26);
    auto path = dir.write("video.mov", content);
    FakeService service;
    service.on("PUT", "/upload/part").status(200);
    auto request = get(service, "/upload/part");
    request.method = "PUT";
    request.file = Http::FileRange{path, 1234, 70000};
    std::uint64_t reported = 0;
    request.sent = [&](std::uint64_t bytes) { reported = bytes; };

    EXPECT_EQ(Http::send(request).status, 200);
    auto sent = service.requests().at(0);
    EXPECT_EQ(sent.body, content.substr(1234, 70000));
    EXPECT_EQ(sent.header("Content-Length"), "70000");
    EXPECT_EQ(reported, 70000u);
}

TEST(Http, RefusesAFileRangeOutsideItsFileBeforeSending) {
    test::TempDir dir;
    auto path = dir.write("small.bin", std::string(100, 'z'));
    FakeService service;
    service.on("PUT", "/upload").status(200);
    // Each range is refused. 90+11=101 passes the 100-byte size, 101+0 starts past the end even
    // with no length, and ~0-5 plus 10 wraps past 64 bits. A missing file is refused the same way,
    // and none of these reach the service.
    for (auto [offset, length] : {std::pair<std::uint64_t, std::uint64_t>{90, 11}, {101, 0}, {~0ull - 5, 10}}) {
        auto request = get(service, "/upload");
        request.method = "PUT";
        request.file = Http::FileRange{path, offset, length};
        EXPECT_THROW(Http::send(request), Http::TransportError) << offset << "+" << length;
    }
    auto missing = get(service, "/upload");
    missing.method = "PUT";
    missing.file = Http::FileRange{dir.path() / "absent.bin", 0, 1};
    EXPECT_THROW(Http::send(missing), Http::TransportError);
    EXPECT_TRUE(service.requests().empty());
}

TEST(Http, NeverFollowsARedirect) {
    FakeService service;
    // By default send does not follow the 302: the answer is the redirect itself with its
    // Location, and /elsewhere is never requested.
    service.on("GET", "/v1/me").status(302).header("Location", "/elsewhere");
    service.on("GET", "/elsewhere").json(200, "{}");

    auto answer = Http::send(get(service, "/v1/me"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.header("Location"), "/elsewhere");
    EXPECT_EQ(service.requests().size(), 1u);
}

TEST(Http, RefusesRequestsThatCouldBeTurnedIntoOthers) {
    FakeService service;
    auto injected = get(service, "/v1/me");
    // A CR LF in a header value, a space in a header name and a space in the method could each
    // split or reshape the request. All three are std::invalid_argument and are thrown before any
    // connection is made.
    injected.headers = {{"Authorization", "Bearer t\r\nX-Evil: 1"}};
    EXPECT_THROW(Http::send(injected), std::invalid_argument);

    auto badName = get(service, "/v1/me");
    badName.headers = {{"X Space", "v"}};
    EXPECT_THROW(Http::send(badName), std::invalid_argument);

    auto method = get(service, "/v1/me");
    method.method = "GET /other";
    EXPECT_THROW(Http::send(method), std::invalid_argument);

    // Only https leaves this machine: plain http is for this machine alone, and user information
    // can't make another host pass for it.
    for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "/v1/me",
                            "http://downloads.example.invalid/cli/install.sh", "http://10.0.0.1/",
                            "http://127.0.0.1@elsewhere.example.invalid/", "http://127.0.0.1.example.invalid/",
                            "https:///v1/me"}) {
        Http::Request request;
        request.url = url;
        request.timeout = 1s;
        EXPECT_THROW(Http::send(request), std::invalid_argument) << url;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST(Http, NoAnswerIsATransportError) {
    Http::Request nobody;
    // A refused connection and a connection closed without an answer are both TransportError, and
    // each message is non-empty and ends with a full stop.
    nobody.url = deadAddress();
    EXPECT_THROW(Http::send(nobody), Http::TransportError);

    FakeService service;
    service.on("GET", "/v1/me").drop();
    try {
        Http::send(get(service, "/v1/me"));
        FAIL() << "a dropped connection gave an answer";
    } catch (const Http::TransportError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
        EXPECT_EQ(std::string(error.what()).back(), '.');
    }
}

TEST(Http, IdleTimeOutEndsASilentAnswer) {
    // The answer would come after five minutes, so a failure proves that some time-out ended it.
    // That it was this request's 1 s and not the usual 60 s is libcurl's real clock, not ours:
    // the bound only tells the two apart, with room for a machine as busy as it gets.
    FakeService service;
    // A delay of 300 s keeps the answer silent for far longer than either time-out.
    service.on("GET", "/slow").delay(300s).json(200, "{}");
    auto request = get(service, "/slow");
    request.timeout = 1s;
    auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(Http::send(request), Http::TransportError);
    // 30 s is far above the 1 s asked for and far below the usual 60 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST(Http, AnAnswerPastItsCapIsATransportError) {
    FakeService service;
    const std::string body(1000, 'x');
    // maxBody caps the answer whether its length is announced up front (/sized) or only known as
    // chunks arrive (/chunked). Exactly maxBody bytes pass, and one byte fewer makes the answer
    // fail.
    service.on("GET", "/sized").body("text/plain", body);            // the length announced
    service.on("GET", "/chunked").body("text/plain", body).drip(0ms); // no length: counted as it comes
    for (const char* path : {"/sized", "/chunked"}) {
        auto request = get(service, path);
        request.maxBody = body.size();
        EXPECT_EQ(Http::send(request).body, body) << path;

        request.maxBody = body.size() - 1;
        try {
            Http::send(request);
            ADD_FAILURE() << path << ": an answer past its cap was taken";
        } catch (const Http::TransportError& error) {
            // The message names the cap, here 999 bytes.
            EXPECT_STREQ(error.what(), "The answer was larger than 999 bytes.") << path;
        }
    }
}

TEST(Http, ARequestThatSetsNoCapStillHasOne) {
    FakeService service;
    // When maxBody is not set, the default cap applies. 16 << 20 is 16 MiB, four times the 4 MiB
    // the message names.
    service.on("GET", "/huge").body("application/octet-stream", std::string(16 << 20, 'x'));
    try {
        Http::send(get(service, "/huge"));
        FAIL() << "a 16 MiB answer was taken without a cap";
    } catch (const Http::TransportError& error) {
        EXPECT_STREQ(error.what(), "The answer was larger than 4 MiB.");
    }
}

TEST(Http, ATotalTimeLimitEndsADrippingAnswer) {
    // One byte every 400 ms keeps the idle time-out from ever firing; the whole answer would take
    // eight seconds. A 1 s limit ends it long before, and without the limit it arrives whole.
    FakeService service;
    // 20 bytes sent 400 ms apart take the eight seconds mentioned above; 2 s of idle time-out
    // never passes between two bytes.
    service.on("GET", "/drip").body("text/plain", std::string(20, 'x')).drip(400ms);
    auto request = get(service, "/drip");
    request.timeout = 2s;
    request.totalTimeout = 1s;
    auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(Http::send(request), Http::TransportError);
    // The 6 s bound is below the 8 s the full drip would take, so only the 1 s total limit could
    // have ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 6s);

    service.on("GET", "/short").body("text/plain", "abc").drip(10ms);
    auto quick = get(service, "/short");
    // A quick answer under a 5 s total limit arrives whole.
    quick.totalTimeout = 5s;
    EXPECT_EQ(Http::send(quick).body, "abc");
}

TEST(Http, AFailingProgressCallbackComesBackAsItsOwnError) {
    // The callback runs inside libcurl's C frames: its exception must be carried out, not thrown
    // through them, and the transport must still work afterwards.
    test::TempDir dir;
    auto path = dir.write("part.bin", std::string(200000, 'p'));
    FakeService service;
    service.on("PUT", "/upload").status(200);
    auto request = get(service, "/upload");
    request.method = "PUT";
    request.file = Http::FileRange{path, 0, 200000};
    // The callback throws during a 200000-byte upload, so it runs while the transfer is under way.
    request.sent = [](std::uint64_t) { throw std::length_error("progress failed"); };
    try {
        Http::send(request);
        FAIL() << "the callback's failure was lost";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "progress failed");
    }
    // Clearing sent and sending the same request again shows that the failure left the transport
    // able to send.
    request.sent = nullptr;
    EXPECT_EQ(Http::send(request).status, 200);
}

TEST(Http, AStopRequestCancelsATransferInFlight) {
    FakeService service;
    // The answer would come after five minutes: only the stop can end the transfer sooner.
    service.on("GET", "/slow").delay(300s).json(200, "{}");
    std::stop_source stop;
    auto request = get(service, "/slow");
    // request.stop carries a std::stop_token, and a stop requested while the request waits for its
    // delayed answer ends send with Cancelled.
    request.stop = stop.get_token();
    std::jthread stopper([&] {
        // Stop only once the request is in flight at the service.
        while (service.requests().empty()) std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(50ms);
        stop.request_stop();
    });
    EXPECT_THROW(Http::send(request), Cancelled);

    EXPECT_THROW(Http::send(request), Cancelled); // already stopped: nothing is sent
    // Only the first send reached the service.
    EXPECT_EQ(service.requests().size(), 1u);
}

// Eight threads each send ten requests at once. All 80 must return the right body and the fake
// must record all 80, which shows that send can be called concurrently.
TEST(Http, ManyThreadsSendAtOnce) {
    FakeService service;
    service.on("GET", "/v1/ping").json(200, R"({"pong":1})");
    std::atomic<int> good{0};
    {
        // The jthreads join when this block ends, so the counts below are read only after every
        // thread has finished.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 10; ++i) {
                    // Exceptions are caught for each request, so a failure shows as a lower count
                    // instead of ending a thread.
                    try {
                        if (Http::send(get(service, "/v1/ping")).body == R"({"pong":1})") ++good;
                    } catch (const std::exception&) {
                        // counted as a missing answer below
                    }
                }
            });
    }
    EXPECT_EQ(good.load(), 80);
    EXPECT_EQ(service.requests().size(), 80u);
}

TEST(Http, OnlyGivenHeadersLeavesOutLibcurlsOwn) {
    test::TempDir dir;
    auto path = dir.write("part.bin", "0123456789");
    FakeService service;
    service.on("PUT", "/upload").status(200);
    service.on("GET", "/plain").status(200);
    auto request = get(service, "/upload");
    request.method = "PUT";
    request.file = Http::FileRange{path, 2, 5};
    request.headers = {{"x-amz-acl", "private"}};
    // With onlyGivenHeaders set, the upload carries only the caller's header plus Host and
    // Content-Length, which the request can't go without. The second, ordinary request shows that
    // the flag applies only to the request that sets it.
    request.onlyGivenHeaders = true;
    Http::send(request);
    auto plain = get(service, "/plain");
    Http::send(plain);

    std::vector<std::string> names;
    auto sent = service.requests().at(0);
    for (const auto& [name, value] : sent.headers) names.push_back(name);
    // Names are sorted because the order of headers is not what is being checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Length", "Host", "x-amz-acl"}));
    // Range 2+5 of "0123456789" is "23456".
    EXPECT_EQ(service.requests().at(0).body, "23456");
    // Without it, libcurl's Accept goes as it always did.
    EXPECT_EQ(service.requests().at(1).header("Accept"), "*/*");
}

TEST(Http, AFileRangeKeepsTheMethodAskedFor) {
    test::TempDir dir;
    auto path = dir.write("part.bin", "abc");
    FakeService service;
    // A file range doesn't change the method: POST, PATCH and even GET keep the method asked for,
    // each with Content-Length 3.
    for (auto method : {"POST", "PATCH", "GET"}) service.on(method, "/upload").status(200);
    for (auto method : {"POST", "PATCH", "GET"}) {
        auto request = get(service, "/upload");
        request.method = method;
        request.file = Http::FileRange{path, 0, 3};
        Http::send(request);
        auto sent = service.requests().back();
        EXPECT_EQ(sent.method, method);
        EXPECT_EQ(sent.header("Content-Length"), "3") << method;
    }
}

TEST(Http, AFileThatComesUpShortIsAFileChange) {
    test::TempDir dir;
    auto path = dir.write("part.bin", std::string(10, 'x'));
    FakeService service;
    service.on("PUT", "/upload").status(200);
    auto request = get(service, "/upload");
    request.method = "PUT";
    // 5+6=11 runs one byte past the 10-byte file, so reading the range comes up short.
    request.file = Http::FileRange{path, 5, 6};
    EXPECT_THROW(Http::send(request), Http::FileChanged);
    // Cut short while the body is on its way.
    auto big = dir.write("big.bin", std::string(4 << 20, 'y'));
    request.file = Http::FileRange{big, 0, 4 << 20};
    // Shrinking the file from inside the progress callback cuts it to 1000 bytes while 4 MiB are
    // on their way, so the reader gets fewer bytes than the range promised.
    request.sent = [&](std::uint64_t) { std::filesystem::resize_file(big, 1000); };
    EXPECT_THROW(Http::send(request), Http::FileChanged);
}

TEST(Http, ReceiveTakesTheBodyOfASuccessPieceByPiece) {
    FakeService service;
    std::string big(3 << 20, 'b');
    service.on("GET", "/big").body("application/octet-stream", big);
    service.on("GET", "/missing").json(404, R"({"error":"gone"})");
    std::string streamed;
    int pieces = 0;
    auto request = get(service, "/big");
    // With receive set, a 2xx body goes to the callback in pieces and answer.body stays empty. 3
    // << 20 is 3 MiB, enough to arrive in more than one piece.
    request.receive = [&](std::string_view bytes) {
        streamed += bytes;
        ++pieces;
    };
    auto answer = Http::send(request);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.body.empty());
    EXPECT_EQ(streamed, big);
    EXPECT_GT(pieces, 1);

    // A refusal's body is kept for the caller to read, not streamed.
    streamed.clear();
    // A 404 does not go to receive: its body is kept in answer.body.
    request.url = service.url() + "/missing";
    answer = Http::send(request);
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body, R"({"error":"gone"})");
    EXPECT_TRUE(streamed.empty());

    // The cap holds for streamed bytes too, and an error of the receiver comes back as itself.
    request.url = service.url() + "/big";
    // A 1 MiB cap is below the 3 MiB streamed, so the cap stops the download even though no byte
    // is held in answer.body.
    request.maxBody = 1 << 20;
    EXPECT_THROW(Http::send(request), Http::TransportError);
    // Twice the default cap lets the 3 MiB through, so the only failure left is the receiver's
    // runtime_error, which must come out as itself and not as a TransportError.
    request.maxBody = Http::defaultMaxBody * 2;
    request.receive = [](std::string_view) { throw std::runtime_error("disk full"); };
    try {
        Http::send(request);
        ADD_FAILURE() << "no error";
    } catch (const Http::TransportError&) {
        ADD_FAILURE() << "the receiver's error was replaced";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
}

TEST(Http, AStreamedRequestsRefusalKeepsTheSmallCap) {
    // A download may be large; the error page a host sends instead is only read, so it gets the
    // cap of an answer held in memory, however much the download may take.
    FakeService service;
    // One byte over defaultMaxBody, sent with a 503 and with a 302 that is not followed. Both fail
    // even though maxBody allows sixteen times the default, and receive is never called.
    const std::string page(Http::defaultMaxBody + 1, 'e');
    service.on("GET", "/busy").body("text/html", page).status(503);
    service.on("GET", "/moved").body("text/html", page).status(302).header("Location", "/busy");
    bool received = false;
    for (const char* path : {"/busy", "/moved"}) {
        auto request = get(service, path);
        request.maxBody = Http::defaultMaxBody * 16;
        request.receive = [&](std::string_view) { received = true; };
        try {
            auto answer = Http::send(request);
            ADD_FAILURE() << path << ": a " << answer.status << " body of " << answer.body.size() << " bytes was kept";
        } catch (const Http::TransportError& error) {
            EXPECT_STREQ(error.what(), "The answer was larger than 4 MiB.") << path;
        }
    }
    EXPECT_FALSE(received) << "a refusal's body is never streamed";

    // A body within the small cap is kept for the caller to read, as before.
    service.on("GET", "/busy").body("text/html", "<h1>Busy</h1>").status(503);
    // A 503 body within the default cap comes back in answer.body, and receive is still not
    // called.
    auto request = get(service, "/busy");
    request.maxBody = Http::defaultMaxBody * 16;
    request.receive = [&](std::string_view) { received = true; };
    auto answer = Http::send(request);
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.body, "<h1>Busy</h1>");
}

TEST(Http, RedirectsAreFollowedOnlyWhenAllowedAndNeverDownToPlainHttp) {
    FakeService service;
    service.on("GET", "/a").status(302).header("Location", "/b");
    service.on("GET", "/b").status(301).header("Location", service.url() + "/c");
    service.on("GET", "/c").json(200, R"({"here":1})");
    service.on("GET", "/away").status(302).header("Location", "http://cdn.example.com/c");
    service.on("POST", "/a").status(307).header("Location", "/c");

    // redirects sets the number of hops followed: 5 goes from /a to /b to /c, while 1 stops at the
    // 301 from /b.
    auto request = get(service, "/a");
    request.redirects = 5;
    auto answer = Http::send(request);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"here":1})");

    request.redirects = 1; // one hop only: the second redirect comes back as it is
    EXPECT_EQ(Http::send(request).status, 301);

    request.redirects = 5;
    // A redirect from this plain http service to plain http on another host is not followed, so
    // the 302 comes back as it is.
    request.url = service.url() + "/away"; // plain http to another machine
    EXPECT_EQ(Http::send(request).status, 302);

    request.url = service.url() + "/a";
    // A POST that meets the 307 is not followed either, so /c has seen only the one GET from the
    // first send.
    request.method = "POST";
    EXPECT_EQ(Http::send(request).status, 307);
    EXPECT_EQ(service.requests("GET", "/c").size(), 1u);
}

TEST(Http, EscapeKeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string in, out;
    };
    // escape leaves letters, digits and '-', '.', '_', '~' as they are and writes every other byte
    // as '%' plus two upper-case hex digits. That includes '%' itself, the NUL byte and each byte
    // of a UTF-8 sequence, and the empty string stays empty.
    for (const auto& c : std::vector<Case>{
             {"abcXYZ019-._~", "abcXYZ019-._~"},
             {"a b", "a%20b"},
             {"a/b?c#d&e=f+g", "a%2Fb%3Fc%23d%26e%3Df%2Bg"},
             {"caf\xc3\xa9", "caf%C3%A9"},
             {"100%", "100%25"},
             {std::string("nul\0x", 5), "nul%00x"},
             {"", ""},
         })
        EXPECT_EQ(Http::escape(c.in), c.out) << c.in;
}

} // namespace
} // namespace morvu::HttpTests
