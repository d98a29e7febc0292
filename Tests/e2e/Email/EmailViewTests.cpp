/*
 * Tests viewing one support-email thread by its number end to end. It checks the GET that is made
 * and the plain text printed oldest message first, with escape and carriage-return bytes removed.
 * It also checks the JSON passthrough, which keeps those bytes, and the exit codes for a bad
 * command line, a missing thread and an answer that doesn't fit the model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EmailViewTests {

using morvu::Json;
using morvu::test::FakeService;

using Email = morvu::test::ToolTest;

// Only thread 12 of app 1234567 has an answer registered. Any other thread number gets none.
constexpr const char* threadPath = "/v1/apps/1234567/email/threads/12";

// A customer's message (with an escape sequence and a carriage return) and the app's answer.
const std::string thread =
    "{\"thread\":{\"id\":12,\"subject\":\"Refund\",\"customerAddress\":\"ada@example.com\",\"category\":\"billing\","
    "\"summary\":\"Wants her money back\",\"messages\":2,\"lastMessageAt\":\"2020-03-05T10:00:00Z\"},"
    "\"messages\":["
    "{\"direction\":\"incoming\",\"fromAddress\":\"ada@example.com\",\"text\":\"Hi,\\r\\n\\r\\nI paid\\u001b[8m twice.\","
    "\"sentAt\":\"2020-03-04T17:05:09Z\",\"spam\":false},"
    "{\"direction\":\"outgoing\",\"fromName\":\"Support\",\"fromAddress\":\"help@example.com\",\"text\":\"Refunded.\","
    "\"sentAt\":\"2020-03-05T10:00:00Z\"}]}";

TEST_F(Email, ViewPrintsTheThreadOldestFirst) {
    FakeService service;
    service.on("GET", threadPath).json(200, thread);
    auto result = Run{"email", "view", "12", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(service.requests("GET", threadPath).size(), 1u);
    EXPECT_EQ(service.requests("GET", threadPath)[0].rawQuery, "");

    // Customer text is cleaned for the terminal. ESC bytes are dropped while the printable rest of
    // the sequence stays, and \r\n becomes \n.
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "no escape sequence of a customer reaches the terminal";
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
    // The header is the subject followed by its category in brackets, then the summary, a blank
    // line, and one dash-led line per message naming the sender.
    const std::string start = "Refund  [billing]\nWants her money back\n\n\u2014 ada@example.com, ";
    EXPECT_EQ(result.out.substr(0, start.size()), start) << result.out;
    // Each sender line ends with a relative time ending in "ago". An outgoing message is signed
    // You rather than with its fromName or address.
    EXPECT_NE(result.out.find(" ago\nHi,\n\nI paid[8m twice.\n\n\u2014 You, "), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with(" ago\nRefunded.\n")) << result.out;

    auto json = Run{"email", "view", "12", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    const Json out = Json::parse(json.out);
    // The JSON form keeps the customer's bytes as sent, along with members such as spam.
    EXPECT_EQ(out["messages"][0]["text"], "Hi,\r\n\r\nI paid\x1b[8m twice.") << "JSON keeps what the customer wrote";
    EXPECT_EQ(out["messages"][0]["spam"], false);
    EXPECT_FALSE(out.contains("next"));
}

TEST_F(Email, ViewRefusalsAndFailures) {
    FakeService service;
    // A thread number that isn't a number, a missing number, and an output format view doesn't
    // take are all refused by the parser with exit 2.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"email", "view", "twelve", "--app", "1234567"},
             {"email", "view", "--app", "1234567"},
             {"email", "view", "12", "--app", "1234567", "--output", "csv"},
         }) {
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(service.requests().empty()) << "nothing is sent before the command line is whole";

    // Thread 13 has no answer registered, and the run ends with exit 7 and no output.
    auto missing = Run{"email", "view", "13", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(missing.exit, 7) << missing.err;
    EXPECT_EQ(missing.out, "");
    // at(0) is this run's request, because the refusals above sent none.
    EXPECT_EQ(service.requests().at(0).path, "/v1/apps/1234567/email/threads/13");

    // This thread lacks members the full thread had, such as lastMessageAt, so the answer is
    // refused with exit 9 and nothing is printed.
    service.on("GET", threadPath)
        .json(200, R"({"thread":{"id":12,"subject":"s","customerAddress":"a","category":"c","messages":0},"messages":[]})");
    auto unreadable = Run{"email", "view", "12", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(unreadable.exit, 9) << unreadable.err;
    EXPECT_EQ(unreadable.out, "");
}

} // namespace EmailViewTests
