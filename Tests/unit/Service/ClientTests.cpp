/*
 * Tests for Client, the layer that builds service addresses, adds the standard headers and the
 * token, decodes JSON answers into typed values and turns failures into CLIError kinds and exit
 * codes. Each test starts a FakeService, registers canned answers with on(...), drives a Client
 * aimed at service.url(), then checks what the fake recorded through requests(). signedIn builds a
 * client with a fixed token, and failure runs a call and hands back the CLIError it has to raise.
 * UpdateNotice::heard() keeps its value from one Client to the next, so the checks in that test
 * depend on the order of its requests.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "MorvuCLI/Account/Account.h"
#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/UpdateNotice.h"
#include "support/FakeService.h"

namespace morvu::ClientTests {
namespace {

using test::FakeService;
using Kind = CLIError::Kind;

// Canned successful /v1/me answer for tests that only need Me to decode; it includes the grant
// object that Me requires.
constexpr const char* meBody = R"({"email":"ada@example.com","grant":{"name":"Laptop","client":"morvu-cli 1.1.2","scopes":["apps"]}})";

// Builds a client with the token "t0ken" and a base of the fake's url plus an optional path
// prefix, so tests can check that request paths go after a base path such as "/api".
Client signedIn(const FakeService& service, std::string base = "") {
    return Client{std::string("t0ken"), service.url() + base};
}

// Runs the call and gives the CLIError it must throw.
template <class Call> CLIError failure(Call&& call) {
    try {
        call();
    } catch (const CLIError& error) {
        return error;
    }
    // When the call returns normally, the test is marked failed but keeps running, and a
    // placeholder of kind failed with an empty description is returned so that callers can still
    // read kind() or exitCode().
    ADD_FAILURE() << "no CLIError was thrown";
    return CLIError(Kind::failed, "");
}

// Three requests of different shapes must all carry Accept, User-Agent and App-Version.
// Authorization appears only when there is a token, and Content-Type only when a body is sent.
TEST(Client, SendsTheSameHeadersOnEveryRequest) {
    FakeService service;
    service.on("GET", "/v1/me").json(200, meBody);
    service.on("POST", "/v1/auth/device").json(200, "{}");
    service.on("POST", "/v1/auth/logout").status(204);

    signedIn(service).get<Me>("/v1/me");
    // A token of std::nullopt must leave out the Authorization header entirely, not send it empty.
    Client{std::nullopt, service.url()}.post<Json>("/v1/auth/device", {}, Body{{"machine", "Mac"}});
    // A post with only a path sends an empty body and no Content-Type, as the checks on sent[2]
    // show.
    signedIn(service).post("/v1/auth/logout");

    auto sent = service.requests();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& request : sent) {
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("User-Agent"), "morvu-cli/" + std::string(CLI::version));
        EXPECT_EQ(request.header("App-Version"), std::string(CLI::version));
    }
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer t0ken");
    EXPECT_FALSE(sent[0].header("Content-Type"));

    EXPECT_FALSE(sent[1].header("Authorization")) << "no token, no header at all";
    EXPECT_EQ(sent[1].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[1].body, R"({"machine":"Mac"})");

    EXPECT_EQ(sent[2].header("Authorization"), "Bearer t0ken");
    EXPECT_FALSE(sent[2].header("Content-Type"));
    EXPECT_EQ(sent[2].body, "");
}

// The bases "/api" and "/api/" must both lead to "/api/v1/me", so the slash is not doubled; both
// calls reach the same route, which is counted as 2 below.
TEST(Client, RequestPathsGoAfterTheBaseAddressPath) {
    FakeService service;
    service.on("GET", "/api/v1/me").json(200, meBody);
    EXPECT_EQ(signedIn(service, "/api").get<Me>("/v1/me").value.email, "ada@example.com");
    EXPECT_EQ(signedIn(service, "/api/").get<Me>("/v1/me").value.email, "ada@example.com");
    EXPECT_EQ(service.requests("GET", "/api/v1/me").size(), 2u);
}

TEST(Client, QueryItemsOnlyWhenThereAreAny) {
    // address only builds the text and sends nothing, so this test needs no FakeService.
    Client client{std::nullopt, "https://api.morvu.example"};
    EXPECT_EQ(client.address("/v1/me"), "https://api.morvu.example/v1/me");
    EXPECT_EQ(client.address("/v1/me", {}), "https://api.morvu.example/v1/me");
    EXPECT_EQ(client.address("/v1/apps", {{"a", "1"}}), "https://api.morvu.example/v1/apps?a=1");
    // Items keep the order they were given in (b comes before a), and an item whose value is
    // nullopt is written as a bare name with no '='.
    EXPECT_EQ(client.address("/v1/apps", {{"b", "2"}, {"a", "1"}, {"flag", std::nullopt}}),
              "https://api.morvu.example/v1/apps?b=2&a=1&flag");
    // Every reserved byte in a value is percent-encoded, with space as %20 and '+' as %2B, so the
    // server can't read '+' as a space. Non-ASCII text is encoded byte by byte from its UTF-8
    // form.
    EXPECT_EQ(client.address("/v1/apps", {{"q", "a&b=c d+e/é"}}),
              "https://api.morvu.example/v1/apps?q=a%26b%3Dc%20d%2Be%2F%C3%A9");
}

TEST(Client, QueryValuesArriveAsSent) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, "{}");
    // These values contain ':', '+', '&', '=' and a space. The fake must decode them back to
    // exactly what was given, so for example the '+' of the time offset must not turn into a
    // space.
    signedIn(service).get<Json>("/v1/apps", {{"since", "2025-01-31T09:30:00+01:00"}, {"name", "a&b=c d"}});
    auto sent = service.requests().at(0);
    ASSERT_EQ(sent.queryItems.size(), 2u);
    EXPECT_EQ(sent.queryItems[0], (std::pair<std::string, std::string>{"since", "2025-01-31T09:30:00+01:00"}));
    EXPECT_EQ(sent.queryItems[1], (std::pair<std::string, std::string>{"name", "a&b=c d"}));
}

// segment escapes one value for use between two slashes. '/', '?', '#', '=', space and '%' are all
// escaped, so "../../v1/me" stays a single segment, and an existing "%2e" is escaped again to
// "%252e" rather than decoded.
TEST(Client, ValuesInPathsStayOneSegment) {
    struct Case {
        std::string value, segment;
    };
    for (const auto& c : std::vector<Case>{
             {"1234567890", "1234567890"},
             {"com.example.app", "com.example.app"},
             {"a/b", "a%2Fb"},
             {"../../v1/me", "..%2F..%2Fv1%2Fme"},
             {"x?admin=1#f", "x%3Fadmin%3D1%23f"},
             {"Caf\xc3\xa9 app", "Caf%C3%A9%20app"},
             {"%2e%2e", "%252e%252e"},
         })
        EXPECT_EQ(Client::segment(c.value), c.segment) << c.value;
    // Empty, "." and ".." can't be made into a usable segment by escaping, so segment throws a
    // CLIError of kind failed for each of them.
    for (std::string bad : {"", ".", ".."}) {
        auto error = failure([&] { Client::segment(bad); });
        EXPECT_EQ(error.kind(), Kind::failed) << bad;
    }
}

TEST(Client, PathsCanNotClimbOrCarryAQuery) {
    FakeService service;
    Client client = signedIn(service);
    // Dot segments are refused both plain and percent-encoded, in either letter case, anywhere in
    // the path. The check comes before sending, so the fake records no request.
    for (std::string path : {"/v1/apps/../me", "/v1/apps/./me", "/v1/apps/%2e%2E/me", "/v1/apps/..", "/.%2E/x"}) {
        auto error = failure([&] { client.get<Json>(path); });
        EXPECT_EQ(error.kind(), Kind::failed) << path;
        EXPECT_NE(error.description().find("can't be part of a request to morvu"), std::string::npos);
    }
    EXPECT_TRUE(service.requests().empty());

    // Inside a path, space, '?' and '#' are escaped rather than refused, so a path can't carry a
    // query or fragment. A valid escape such as %2F is kept, while a '%' not followed by two hex
    // digits becomes %25.
    EXPECT_EQ(client.address("/v1/apps/a b?c#d"), service.url() + "/v1/apps/a%20b%3Fc%23d");
    EXPECT_EQ(client.address("/v1/apps/a%2Fb"), service.url() + "/v1/apps/a%2Fb") << "escapes already made stay";
    EXPECT_EQ(client.address("/v1/x/%zz"), service.url() + "/v1/x/%25zz");
}

TEST(Client, DecodesAGoodAnswerAndKeepsItsBody) {
    FakeService service;
    // This body has no email, an empty grant name and an unknown "extra" member. Decoding must
    // ignore the unknown member, leave the optional email empty and still read appIds, and .body
    // keeps the raw text unchanged.
    std::string body = R"({"grant":{"name":"","client":"c","scopes":[],"appIds":[1,2]},"extra":{"ignored":true}})";
    service.on("GET", "/v1/me").json(200, body);
    auto me = signedIn(service).get<Me>("/v1/me");
    EXPECT_EQ(me.body, body);
    EXPECT_FALSE(me.value.email);
    EXPECT_EQ(me.value.grant.appIds, (std::vector<std::int64_t>{1, 2}));
}

// Every malformed answer, even one with status 200, must become the same CLIError with exit code 9
// and one fixed description, not a crash or a partly filled value.
TEST(Client, AnswersThatMakeNoSenseAreReportedNotCrashedOn) {
    // 600 nested arrays make well-formed JSON that must still be refused. The next case buries the
    // same depth inside a member that Me would otherwise ignore.
    std::string deep(600, '[');
    deep += std::string(600, ']');
    // This valid grant is spliced into the cases below so that each one fails only because of its
    // one flawed member.
    std::string grant = R"("grant":{"name":"n","client":"c","scopes":[]})";
    struct Case {
        const char* what;
        std::string body;
    };
    std::vector<Case> cases{
        {"HTML", "<html><body>Bad gateway</body></html>"},
        {"truncated", R"({"grant":{"name":"n","client":)"},
        {"deeply nested", deep},
        {"deeply nested member", R"({"x":)" + deep + "," + grant + "}"},
        {"invalid UTF-8", "{\"email\":\"\xff\xfe\"," + grant + "}"},
        {"fractional-second date",
         "{" + grant + R"(,"quota":{"window":{"used":1,"limit":2,"resetsAt":"2025-01-31T09:30:00.5Z"},"week":{"used":1,"limit":2}}})"},
        {"fraction where a whole number goes",
         "{" + grant + R"(,"quota":{"window":{"used":3.5,"limit":2},"week":{"used":1,"limit":2}}})"},
        {"text where a number goes", "{" + grant + R"(,"quota":{"window":{"used":"3","limit":2},"week":{"used":1,"limit":2}}})"},
        {"missing required member", R"({"email":"a@b.c"})"},
        {"null required member", R"({"grant":null})"},
        {"not an object", "[]"},
        {"empty", ""},
    };
    FakeService service;
    for (const auto& c : cases) {
        // Each pass registers the route again with that case's body before sending.
        service.on("GET", "/v1/me").json(200, c.body);
        auto error = failure([&] { signedIn(service).get<Me>("/v1/me"); });
        EXPECT_EQ(error.exitCode(), 9) << c.what;
        EXPECT_EQ(error.description(),
                  "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.")
            << c.what;
    }
}

// A post with only a path checks the status alone: any 200 passes whatever the body, and a 401
// becomes exit code 3. get<Me> also needs a body it can decode, so an empty 200 is exit code 9.
TEST(Client, PostWithAPathOnlyTakesAnyTwoHundred) {
    FakeService service;
    service.on("POST", "/v1/auth/logout").status(200);
    EXPECT_NO_THROW(signedIn(service).post("/v1/auth/logout"));
    service.on("POST", "/v1/auth/logout").json(200, "not json at all");
    EXPECT_NO_THROW(signedIn(service).post("/v1/auth/logout"));
    service.on("POST", "/v1/auth/logout").status(401);
    EXPECT_EQ(failure([&] { signedIn(service).post("/v1/auth/logout"); }).exitCode(), 3);
    service.on("GET", "/v1/me").status(200);
    EXPECT_EQ(failure([&] { signedIn(service).get<Me>("/v1/me"); }).exitCode(), 9) << "an empty body decodes to nothing";
}

TEST(Client, RefusalsOfTheServiceBecomeItsErrors) {
    FakeService service;
    // A 404 whose body has error and message members becomes kind notFound, with the service's
    // message as the description.
    service.on("GET", "/v1/apps/1/status").json(404, R"({"error":"app_not_found","message":"No such app."})");
    auto error = failure([&] { signedIn(service).get<Json>("/v1/apps/1/status"); });
    EXPECT_EQ(error.kind(), Kind::notFound);
    EXPECT_EQ(error.description(), "No such app.");

    // send, unlike get, returns the raw status and body for any answer without throwing.
    auto exchange = signedIn(service).send("GET", "/v1/apps/1/status");
    EXPECT_EQ(exchange.status, 404) << "send gives every status back";
    EXPECT_EQ(exchange.body, R"({"error":"app_not_found","message":"No such app."})");
}

TEST(Client, RecordsTheAnnouncedVersionForEveryStatus) {
    FakeService service;
    // The App-Update-Available header is recorded whatever the status, and a later answer without
    // it does not clear what was recorded.
    service.on("GET", "/v1/me").json(200, meBody).header("App-Update-Available", "7.0.1");
    signedIn(service).get<Me>("/v1/me");
    EXPECT_EQ(UpdateNotice::heard(), "7.0.1");

    service.on("GET", "/v1/me").json(200, meBody);
    signedIn(service).get<Me>("/v1/me");
    EXPECT_EQ(UpdateNotice::heard(), "7.0.1") << "an answer without the header leaves it";

    // Status 426 becomes exit code 11, and the description names the version announced in the same
    // answer.
    service.on("GET", "/v1/me").json(426, "{}").header("App-Update-Available", "9.0.0");
    auto error = failure([&] { signedIn(service).get<Me>("/v1/me"); });
    EXPECT_EQ(error.exitCode(), 11);
    EXPECT_EQ(error.description(),
              "morvu CLI " + std::string(CLI::version) + " is too old to use now: 9.0.0 is out. Update it: morvu update");
}

// The port comes from a FakeService destroyed at the end of the block, so nothing listens there
// any more. Connecting must fail with exit code 9, and the description must have some detail after
// its fixed prefix.
TEST(Client, UnreachableServiceIsUnavailable) {
    int port = 0;
    {
        FakeService gone;
        port = gone.port();
    }
    Client client{std::string("t"), "http://127.0.0.1:" + std::to_string(port)};
    auto error = failure([&] { client.get<Me>("/v1/me"); });
    EXPECT_EQ(error.exitCode(), 9);
    EXPECT_TRUE(error.description().starts_with("Couldn't reach morvu: ")) << error.description();
    EXPECT_GT(error.description().size(), std::string("Couldn't reach morvu: ").size());

    FakeService service;
    // A route set to drop gives no answer, and that too becomes exit code 9 with the same prefix.
    service.on("GET", "/v1/me").drop();
    auto dropped = failure([&] { signedIn(service).get<Me>("/v1/me"); });
    EXPECT_EQ(dropped.exitCode(), 9);
    EXPECT_TRUE(dropped.description().starts_with("Couldn't reach morvu: ")) << dropped.description();
}

TEST(Client, AnAnswerTooLargeForTheServiceIsUnavailable) {
    // A service page is far smaller; an endless or enormous answer must not eat the memory.
    FakeService service;
    // 9 << 20 is 9 MiB of padding, over the 8 MiB limit named in the message. That limit is
    // Client's own and is larger than Http's 4 MiB default.
    service.on("GET", "/v1/me").json(200, R"({"pad":")" + std::string(9 << 20, 'x') + R"("})");
    auto error = failure([&] { signedIn(service).get<Json>("/v1/me"); });
    EXPECT_EQ(error.exitCode(), 9);
    EXPECT_EQ(error.description(), "Couldn't reach morvu: The answer was larger than 8 MiB.");

    // Well under the cap, a large page still arrives whole.
    std::string page = R"({"pad":")" + std::string(6 << 20, 'x') + R"("})";
    // 6 << 20 is 6 MiB, under the 8 MiB limit, so this page must arrive whole.
    service.on("GET", "/v1/page").json(200, page);
    EXPECT_EQ(signedIn(service).get<Json>("/v1/page").body, page);
}

TEST(Client, WritesBodiesWithWholeSecondUtcDatesAndRefusesBrokenText) {
    // 10:30 at +01:00 is 09:30 UTC, and the extra 700 ms must be cut off rather than rounded,
    // which gives 09:30:00Z in whole seconds.
    Moment moment = IsoDate::parse("2025-01-31T10:30:00+01:00").value() + std::chrono::milliseconds(700);
    Body body = Body::object();
    put(body, "zone", std::string("UTC"));
    put(body, "at", moment);
    // An empty optional adds no member at all, not a null.
    put(body, "absent", std::optional<std::string>());
    EXPECT_EQ(Client::encode(body), R"({"zone":"UTC","at":"2025-01-31T09:30:00Z"})") << "members in the order put in";

    FakeService service;
    service.on("POST", "/v1/x").json(200, "{}");
    // A lone byte that isn't valid UTF-8 makes encoding throw Json::type_error before any request
    // goes out.
    Body broken{{"name", "\xff"}};
    EXPECT_THROW(signedIn(service).post<Json>("/v1/x", {}, broken), Json::type_error);
    EXPECT_TRUE(service.requests().empty()) << "nothing is sent when the body can't be written";
}

} // namespace
} // namespace morvu::ClientTests
