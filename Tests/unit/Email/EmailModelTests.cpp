// Support email as the service sends it: threads, a thread's detail and its messages.
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Email/Email.h"
#include "support/Decoding.h"

namespace EmailModelTests {

using namespace morvu;
using test::expectRefused;
using test::read;

// Holds the six members every thread needs; the erase loop below refuses a thread that lacks any
// one of them.
const char* minimalThread =
    R"({"id": 12, "subject": "Refund", "customerAddress": "ada@example.com", "category": "billing", "messages": 2,
        "lastMessageAt": "2025-03-04T17:05:09Z"})";

TEST(EmailModels, ReadsAPageOfThreads) {
    // The second thread adds the optional members plus unknown ones (labels, and the list's
    // cursor), which are ignored. 9007199254740993 is 2^53+1, which a double can't hold, so the id
    // has to be read as an integer.
    const auto page = read<EmailThreadList>(std::string(R"({"threads": [)") + minimalThread + R"(,
        {"id": 9007199254740993, "subject": "Crash", "customerName": "Eve", "customerAddress": "eve@example.com",
         "category": "bug", "summary": "Crashes on start", "messages": 5, "lastMessageAt": "2025-03-04T09:05:09-08:00",
         "unread": true, "answered": null, "urgent": false, "labels": ["x"]}], "cursor": "ignored"})");
    ASSERT_EQ(page.threads.size(), 2u);

    const auto& minimal = page.threads[0];
    EXPECT_EQ(minimal.id, 12);
    EXPECT_FALSE(minimal.customerName);
    EXPECT_FALSE(minimal.summary);
    EXPECT_FALSE(minimal.unread);
    EXPECT_FALSE(minimal.answered);
    EXPECT_FALSE(minimal.urgent);
    EXPECT_EQ(minimal.messages, 2);

    const auto& full = page.threads[1];
    EXPECT_EQ(full.id, 9007199254740993LL) << "a 64-bit number is read exactly";
    EXPECT_EQ(full.customerName, "Eve");
    EXPECT_EQ(full.summary, "Crashes on start");
    EXPECT_TRUE(full.unread);
    EXPECT_FALSE(full.answered) << "null reads as false";
    // The -08:00 offset is folded into UTC, so 09:05:09 becomes 17:05:09Z.
    EXPECT_EQ(IsoDate::format(full.lastMessageAt), "2025-03-04T17:05:09Z");

    // An empty threads array is a valid page.
    EXPECT_TRUE(read<EmailThreadList>(R"({"threads": []})").threads.empty());
}

TEST(EmailModels, ReadsAThreadWithItsMessages) {
    // The first message carries an extra headers member that is ignored; the second has a null
    // fromName and an empty text, and both are accepted.
    const auto detail = read<EmailThreadDetail>(std::string(R"({"thread": )") + minimalThread + R"(, "messages": [
        {"direction": "incoming", "fromName": "Ada", "fromAddress": "ada@example.com", "text": "Hi\n\nPlease",
         "sentAt": "2025-03-04T17:00:00Z", "headers": {}},
        {"direction": "Outgoing", "fromName": null, "fromAddress": "me@example.com", "text": "",
         "sentAt": "2025-03-04T17:05:09Z"}]})");
    ASSERT_EQ(detail.messages.size(), 2u);
    EXPECT_EQ(detail.thread.subject, "Refund");
    EXPECT_EQ(detail.messages[0].text, "Hi\n\nPlease");
    EXPECT_EQ(detail.messages[0].fromName, "Ada");
    EXPECT_EQ(detail.messages[1].direction, "Outgoing") << "the word is kept as sent";
    EXPECT_FALSE(detail.messages[1].fromName);

    EXPECT_TRUE(read<EmailThreadDetail>(std::string(R"({"thread": )") + minimalThread + R"(, "messages": []})")
                    .messages.empty());
}

TEST(EmailModels, OneUnreadableMemberRefusesTheWholeAnswer) {
    const Json good = JsonText::parse(minimalThread);
    const auto page = [](const Json& thread) { return Json{{"threads", Json::array({thread})}}; };
    EXPECT_NO_THROW(decodeValue<EmailThreadList>(page(good)));
    // Each change gives one member a wrong type, a fractional or quoted number, a null required
    // string, or a time the reader refuses, including one with fractional seconds.
    for (const char* change : {
             R"({"unread": "yes"})",
             R"({"urgent": 1})",
             R"({"id": "12"})",
             R"({"id": 12.5})",
             R"({"messages": "2"})",
             R"({"subject": null})",
             R"({"customerName": 3})",
             R"({"summary": ["a"]})",
             R"({"lastMessageAt": "2025-03-04T17:05:09.000Z"})",
             R"({"lastMessageAt": "yesterday"})",
         }) {
        // Working on a copy makes each change start from the good thread; update overwrites just
        // the named member.
        Json thread = good;
        thread.update(JsonText::parse(change));
        EXPECT_THROW(decodeValue<EmailThreadList>(page(thread)), DecodeError) << change;
    }
    // Each required member is checked both in a page and inside a thread's detail, so the two
    // answers read a thread the same way.
    for (const char* key : {"id", "subject", "customerAddress", "category", "messages", "lastMessageAt"}) {
        Json thread = good;
        thread.erase(key);
        EXPECT_THROW(decodeValue<EmailThreadList>(page(thread)), DecodeError) << key;
        EXPECT_THROW(decodeValue<EmailThreadDetail>(Json{{"thread", thread}, {"messages", Json::array()}}), DecodeError)
            << key;
    }
    // The top-level members are required too: a page needs a threads array, not null, and a detail
    // needs both thread and messages.
    expectRefused<EmailThreadList>(R"({})");
    expectRefused<EmailThreadList>(R"({"threads": null})");
    expectRefused<EmailThreadDetail>(std::string(R"({"thread": )") + minimalThread + "}");
    expectRefused<EmailThreadDetail>(R"({"messages": []})");

    // A message with only its required members decodes; each member is then removed, and then set
    // to null, and both forms must be refused.
    const Json message = JsonText::parse(
        R"({"direction": "incoming", "fromAddress": "a@example.com", "text": "t", "sentAt": "2025-03-04T17:00:00Z"})");
    const auto detail = [&good](const Json& m) { return Json{{"thread", good}, {"messages", Json::array({m})}}; };
    EXPECT_NO_THROW(decodeValue<EmailThreadDetail>(detail(message)));
    for (const char* key : {"direction", "fromAddress", "text", "sentAt"}) {
        Json changed = message;
        changed.erase(key);
        EXPECT_THROW(decodeValue<EmailThreadDetail>(detail(changed)), DecodeError) << key;
        // Assigning null puts the erased key back with a null value, so this second check covers
        // an explicit null rather than an absent key.
        changed[key] = nullptr;
        EXPECT_THROW(decodeValue<EmailThreadDetail>(detail(changed)), DecodeError) << key;
    }
}

} // namespace EmailModelTests
