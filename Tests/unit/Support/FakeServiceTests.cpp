/*
 * Tests a fake HTTP server used by other tests. Routes are set with on or onPrefix, each holding a
 * script of answers joined by then, or a handler that builds the answer from the request. Every
 * request that arrives, matched or not, is recorded with its method, raw path, query, headers and
 * body, and the records can be read back whole or filtered by method and path. Answers may be
 * delayed or dropped, and the server must serve many connections at once and stop promptly when it
 * is destroyed.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/FakeService.h"

namespace FakeServiceTests {

using morvu::test::FakeService;
using namespace std::chrono_literals;

namespace {

// The ten-second read timeout makes a hung server fail the call instead of blocking the test.
httplib::Client clientFor(const FakeService& service) {
    httplib::Client client(service.url());
    client.set_read_timeout(10, 0);
    return client;
}

} // namespace

TEST(FakeService, RecordsEverythingAboutARequest) {
    FakeService service;
    service.on("POST", "/v1/apps/a%20b/plans").json(201, "{}");
    auto client = clientFor(service);
    client.set_url_encode(false); // send the target exactly as written
    // The query holds a repeated name, a plus meant as a space next to an encoded plus, and a flag
    // with no value, so decoding and the order of items can both be checked.
    auto answer = client.Post("/v1/apps/a%20b/plans?dryRun=true&name=caf%C3%A9&q=a+b%2Bc&flag&name=again",
                              {{"Authorization", "Bearer t"}, {"X-Request-Id", "7"}}, R"({"platform":"IOS"})",
                              "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201);

    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/apps/a%20b/plans"); // as sent, so encoding faults show
    EXPECT_EQ(request.rawQuery, "dryRun=true&name=caf%C3%A9&q=a+b%2Bc&flag&name=again");
    EXPECT_EQ(request.query("dryRun"), "true");
    EXPECT_EQ(request.query("name"), "café"); // the first of two
    EXPECT_EQ(request.query("q"), "a b+c");
    EXPECT_EQ(request.query("flag"), "");
    // Query names are matched with their exact case, unlike the header names below.
    EXPECT_EQ(request.query("dryrun"), std::nullopt);
    EXPECT_EQ(request.queryItems.size(), 5u);
    EXPECT_EQ(request.queryItems.back(), std::make_pair(std::string("name"), std::string("again")));
    EXPECT_EQ(request.header("authorization"), "Bearer t");
    EXPECT_EQ(request.header("X-REQUEST-ID"), "7");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Cookie"), std::nullopt);
    EXPECT_EQ(request.header("REMOTE_ADDR"), std::nullopt); // httplib's own, never sent
    EXPECT_EQ(request.body, R"({"platform":"IOS"})");
    EXPECT_EQ(request.json()["platform"], "IOS");
}

TEST(FakeService, AnswersWithStatusHeadersAndBody) {
    FakeService service;
    service.on("GET", "/v1/me").json(200, R"({"email":"ada@example.com"})").header("X-Rate-Limit", "user-hour-lim:3600");
    // status alone gives an answer with an empty body.
    service.on("DELETE", "/v1/tokens/1").status(204);
    auto client = clientFor(service);

    auto me = client.Get("/v1/me");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(me->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(me->get_header_value("X-Rate-Limit"), "user-hour-lim:3600");
    EXPECT_EQ(me->body, R"({"email":"ada@example.com"})");

    auto removed = client.Delete("/v1/tokens/1");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 204);
    EXPECT_EQ(removed->body, "");
}

TEST(FakeService, UnmatchedRequestsGetNotFound) {
    FakeService service;
    service.on("GET", "/v1/me").json(200, "{}");
    auto client = clientFor(service);
    // A different method, a trailing slash and a shorter path all miss the exact route.
    httplib::Result answers[] = {client.Post("/v1/me", "", "text/plain"), client.Get("/v1/me/"), client.Get("/v1/m")};
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_EQ(answer->body, R"({"error":"not_found"})");
    }
    EXPECT_EQ(service.requests().size(), 3u); // unmatched ones are recorded too
}

TEST(FakeService, ScriptedAnswersComeInOrderAndTheLastRepeats) {
    FakeService service;
    // Each then starts the next answer; once the script is used up, its last answer is given
    // again, as the five requests below show.
    service.on("GET", "/v1/plans/9")
        .json(200, R"({"state":"pending"})")
        .then()
        .status(503)
        .header("Retry-After", "1")
        .then()
        .json(200, R"({"state":"approved"})");
    service.on("GET", "/v1/other").json(200, "{}");
    auto client = clientFor(service);

    std::vector<std::pair<int, std::string>> seen;
    for (int i = 0; i < 5; ++i) {
        auto answer = client.Get("/v1/plans/9");
        ASSERT_TRUE(answer);
        seen.emplace_back(answer->status, answer->body + answer->get_header_value("Retry-After"));
        if (i == 1) client.Get("/v1/other"); // another route does not move this one's script
    }
    std::vector<std::pair<int, std::string>> expected{{200, R"({"state":"pending"})"},
                                                      {503, "1"},
                                                      {200, R"({"state":"approved"})"},
                                                      {200, R"({"state":"approved"})"},
                                                      {200, R"({"state":"approved"})"}};
    EXPECT_EQ(seen, expected);
    // Filtering by method and path counts only that route's requests.
    EXPECT_EQ(service.requests("GET", "/v1/plans/9").size(), 5u);
    EXPECT_EQ(service.requests("GET", "/v1/other").size(), 1u);
}

TEST(FakeService, HandlerShapesTheAnswerFromTheRequest) {
    FakeService service;
    service.on("GET", "/v1/events").handler([](const morvu::test::RecordedRequest& request, httplib::Response& response) {
        // The handler gets the recorded request, so parsed query values are at hand; a missing
        // "since" gives 400.
        response.status = request.query("since") ? 200 : 400;
        response.set_content("since=" + request.query("since").value_or("-"), "text/plain");
    });
    auto client = clientFor(service);
    auto with = client.Get("/v1/events?since=abc");
    auto without = client.Get("/v1/events");
    ASSERT_TRUE(with && without);
    EXPECT_EQ(with->status, 200);
    EXPECT_EQ(with->body, "since=abc");
    EXPECT_EQ(without->status, 400);
    EXPECT_EQ(without->body, "since=-");
}

TEST(FakeService, PlaysUploadAndDownloadAddressesWithBinaryBodies) {
    FakeService service;
    // The length is passed explicitly because the bytes hold NULs that would end a C string early.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12);
    service.onPrefix("PUT", "/upload/").status(200);
    service.onPrefix("PUT", "/upload/special/").status(500); // the longer prefix wins
    service.on("PUT", "/upload/special/exact").status(201);  // an exact route beats prefixes
    service.on("GET", "/download/shot.png").body("image/png", bytes);
    auto client = clientFor(service);

    // Routes match on the path without its query, so "/upload/" answers this; the recorded request
    // is found below by the bare path too.
    auto part = client.Put("/upload/abc/part-1?sig=x", bytes, "application/octet-stream");
    auto special = client.Put("/upload/special/any", "", "application/octet-stream");
    auto exact = client.Put("/upload/special/exact", "", "application/octet-stream");
    auto download = client.Get("/download/shot.png");
    ASSERT_TRUE(part && special && exact && download);
    EXPECT_EQ(part->status, 200);
    EXPECT_EQ(special->status, 500);
    EXPECT_EQ(exact->status, 201);
    EXPECT_EQ(download->body, bytes);
    EXPECT_EQ(download->get_header_value("Content-Type"), "image/png");

    auto uploads = service.requests("PUT", "/upload/abc/part-1");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body, bytes);
    EXPECT_EQ(uploads[0].body.size(), 12u);
}

TEST(FakeService, ALaterRouteReplacesAnEarlierOne) {
    FakeService service;
    auto& first = service.on("GET", "/v1/me").json(200, "old");
    // Registering the same method and path again takes the route over.
    service.on("GET", "/v1/me").json(200, "new");
    first.json(200, "changed"); // still safe to touch, but no longer answers
    auto answer = clientFor(service).Get("/v1/me");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "new");
}

TEST(FakeService, DroppedConnectionGivesNoAnswerThenTheScriptGoesOn) {
    FakeService service;
    // drop closes the connection without an answer, yet the request is still recorded, and the
    // next step of the script answers the second call.
    service.on("GET", "/v1/me").drop().then().json(200, "{}");
    auto client = clientFor(service);

    auto dropped = client.Get("/v1/me");
    EXPECT_FALSE(dropped);
    // The client reports a transport error rather than any status.
    EXPECT_NE(dropped.error(), httplib::Error::Success);
    auto next = client.Get("/v1/me");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(service.requests().size(), 2u);
}

TEST(FakeService, DelaysAnAnswerButStopsPromptly) {
    auto started = std::chrono::steady_clock::now();
    {
        FakeService service;
        service.on("GET", "/slow").delay(300ms).json(200, "{}");
        auto answer = clientFor(service).Get("/slow");
        ASSERT_TRUE(answer);
        // Elapsed time is counted from before the service starts, so it bounds the delay from
        // below only.
        EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    }

    // A service going away in the middle of a long delay does not wait it out. The delay is ten
    // times the bound, and the bound is far beyond what stopping takes on a busy machine.
    std::thread waiting;
    started = std::chrono::steady_clock::now();
    {
        FakeService service;
        service.on("GET", "/held").delay(600s).json(200, "{}");
        // The URL is copied into the thread because the service is destroyed while the request is
        // still open; waiting until the request is recorded makes the destruction fall in the
        // middle of the delay.
        waiting = std::thread([url = service.url()] { httplib::Client(url).Get("/held"); });
        while (service.requests().empty()) std::this_thread::sleep_for(5ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
    // Joined only after the timing check, so however long the client takes to notice does not
    // count.
    waiting.join();
}

TEST(FakeService, RecordsParallelRequests) {
    FakeService service;
    service.on("POST", "/v1/parts").delay(20ms).status(200);
    std::atomic<int> answered = 0;
    std::vector<std::thread> clients;
    // Eight clients each send five posts, 40 in all, and each body t*10+i is unique because i
    // stays below 10: client 3's fifth post sends "34".
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&, t] {
            httplib::Client client(service.url());
            for (int i = 0; i < 5; ++i)
                if (auto answer = client.Post("/v1/parts", std::to_string(t * 10 + i), "text/plain"); answer && answer->status == 200)
                    ++answered;
        });
    for (auto& client : clients) client.join();
    EXPECT_EQ(answered, 40);
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 40u);
    std::vector<int> bodies;
    for (const auto& request : requests) bodies.push_back(std::stoi(request.body));
    std::sort(bodies.begin(), bodies.end());
    // After sorting, an adjacent equal pair would mean a request recorded twice; with 40 recorded,
    // having no duplicates also means none is missing.
    EXPECT_EQ(std::adjacent_find(bodies.begin(), bodies.end()), bodies.end()); // none lost or doubled
}

TEST(FakeService, AnswersEveryRequestInFlightAtOnce) {
    // Each answer waits until all of them have come in, which they can only do when none waits
    // for a free worker: as many requests at once as the clients send, however many that is.
    constexpr int clients = 48;
    FakeService service;
    service.on("GET", "/together").handler([&service](const auto&, httplib::Response& response) {
        // Each handler polls at most 3000 times at 10 ms, about thirty seconds, for all 48
        // requests to be recorded.
        for (int i = 0; i < 3000 && service.requests().size() < clients; ++i) std::this_thread::sleep_for(10ms);
        // A handler that gave up answers 500, so answered counts only requests that saw every
        // other one arrive.
        response.status = service.requests().size() < clients ? 500 : 200;
    });
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&] {
            auto client = clientFor(service);
            // The read timeout is raised above the handler's thirty-second wait, so a slow
            // gathering still ends in an answer.
            client.set_read_timeout(60, 0);
            if (auto answer = client.Get("/together"); answer && answer->status == 200) ++answered;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(answered, clients);
}

} // namespace FakeServiceTests
