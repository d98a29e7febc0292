// Support email for people: the page's columns and a thread with its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Email/EmailText.h"
#include "support/Decoding.h"
#include "support/Moments.h"

namespace EmailTextTests {

using namespace morvu;
using Lines = std::vector<std::string>;

// A fixed now keeps relative times such as "2 days ago" stable.
const Moment now = test::at("2026-03-10T12:00:00Z");

TEST(EmailText, ThreadsInColumnsWithTheirMarks) {
    const auto page = test::read<EmailThreadList>(R"({"threads": [
        {"id": 7, "subject": "Refund", "customerName": "Ada Lovelace", "customerAddress": "ada@example.com",
         "category": "billing", "summary": "Wants her money back", "messages": 3, "lastMessageAt": "2026-03-08T12:00:00Z",
         "urgent": true, "unread": true, "answered": true},
        {"id": 1234, "subject": "Crash on start", "customerAddress": "eve@example.com", "category": "bug",
         "messages": 1, "lastMessageAt": "2026-03-08T12:00:00Z"}]})");
    // Each column is padded to its widest cell plus two spaces: the id column is as wide as
    // "1234", so "7" gets five trailing spaces. A thread without a customer name shows its
    // address, and the marks come in the order urgent, unread, answered.
    const Lines lines = EmailText::threads(page.threads, now);
    EXPECT_EQ(lines, (Lines{
                         "7     billing  Ada Lovelace     2 days ago  urgent, unread, answered  Wants her money back",
                         "1234  bug      eve@example.com  2 days ago                            Crash on start",
                     }))
        << "the empty marks cell is padded to its column";
    EXPECT_TRUE(EmailText::threads({}, now).empty());
    EXPECT_EQ(EmailText::noEmail(), "No email here yet.");
}

TEST(EmailText, ThreadWithItsMessagesOldestFirst) {
    const auto detail = test::read<EmailThreadDetail>(R"({"thread": {"id": 12, "subject": "Refund",
        "customerAddress": "ada@example.com", "category": "billing", "summary": "Wants her money back", "messages": 3,
        "lastMessageAt": "2026-03-10T09:00:00Z"}, "messages": [
        {"direction": "incoming", "fromName": "Ada", "fromAddress": "ada@example.com", "text": "Hi,\n\n\tI paid twice.\n",
         "sentAt": "2026-03-08T12:00:00Z"},
        {"direction": "outgoing", "fromName": "Support Team", "fromAddress": "help@example.com", "text": "Refunded.",
         "sentAt": "2026-03-10T09:00:00Z"},
        {"direction": "Outgoing", "fromAddress": "ada@example.com", "text": "Thanks", "sentAt": "2026-03-10T11:00:00Z"}]})");
    // The view is the subject with its category, then the summary. Each message then gets a blank
    // line, a dash line with the sender and relative time, and its text split into lines. A tab is
    // kept, and the first text's trailing newline gives an empty line before the next blank. Times
    // count back from now, so 09:00 is 3 hours ago. The exact word "outgoing" shows as You, while
    // the third message, "Outgoing" with no name, shows its address.
    EXPECT_EQ(EmailText::thread(detail, now), (Lines{
                                                  "Refund  [billing]",
                                                  "Wants her money back",
                                                  "",
                                                  "\u2014 Ada, 2 days ago",
                                                  "Hi,",
                                                  "",
                                                  "\tI paid twice.",
                                                  "",
                                                  "",
                                                  "\u2014 You, 3 hours ago",
                                                  "Refunded.",
                                                  "",
                                                  "\u2014 ada@example.com, 1 hour ago",
                                                  "Thanks",
                                              }))
        << "only the exact word outgoing is the app's side";

    // With neither a summary nor messages, only the header line remains, with no trailing blank.
    auto bare = detail;
    bare.thread.summary.reset();
    bare.messages.clear();
    EXPECT_EQ(EmailText::thread(bare, now), (Lines{"Refund  [billing]"}));
}

TEST(EmailText, CustomerTextCannotReachTheTerminal) {
    auto detail = test::read<EmailThreadDetail>(
        "{\"thread\": {\"id\": 1, \"subject\": \"\\u001b[2JHi\\nthere\", \"customerName\": \"\\u001b]0;owned\\u0007Eve\","
        "\"customerAddress\": \"e@example.com\", \"category\": \"b\\u009bug\", \"summary\": \"Sum\\u0008\\tmary\","
        "\"messages\": 1, \"lastMessageAt\": \"2026-03-08T12:00:00Z\"}, \"messages\": ["
        "{\"direction\": \"incoming\", \"fromName\": \"\\u001b[31mEve\", \"fromAddress\": \"e@example.com\","
        "\"text\": \"Line one\\r\\nLine\\u001b[5m two\\u007f\", \"sentAt\": \"2026-03-08T12:00:00Z\"}]}");
    detail.messages[0].text += "\n\xff\xfe tail"; // bytes that aren't UTF-8 never throw
    // The input puts escape, bell, C1, backspace, delete and carriage return characters into every
    // shown field.
    const Lines view = EmailText::thread(detail, now);
    // Message lines may keep a tab but no other control character.
    for (const auto& line : view) EXPECT_FALSE(Unicode::hasControls(line, "\t")) << line;
    // A subject or a summary is one line: a line break or a tab shows as a space.
    EXPECT_EQ(view[0], "[2JHi there  [bug]");
    EXPECT_EQ(view[1], "Sum mary");
    // Only the control characters are removed; the printable rest of each sequence stays, as in
    // "[31mEve". view[2] is the blank line before the message.
    EXPECT_EQ(view[3], "\u2014 [31mEve, 2 days ago");
    // A carriage return followed by a line feed makes a single line break.
    EXPECT_EQ(view[4], "Line one");
    EXPECT_EQ(view[5], "Line[5m two");

    // The list view allows no control characters at all, not even a tab.
    for (const auto& line : EmailText::threads({detail.thread}, now))
        EXPECT_FALSE(Unicode::hasControls(line)) << line;
}

TEST(EmailText, AMessageSplitsAtEveryLineBreakKeepingEmptyLines) {
    auto detail = test::read<EmailThreadDetail>(R"({"thread": {"id": 12, "subject": "Refund",
        "customerAddress": "ada@example.com", "category": "billing", "messages": 1,
        "lastMessageAt": "2026-03-10T09:00:00Z"}, "messages": [
        {"direction": "incoming", "fromName": "Ada", "fromAddress": "ada@example.com",
         "text": "one\rtwo\u0085three\u2028four\u000bfive\r\n\fsix\u2029\tseven\r", "sentAt": "2026-03-08T12:00:00Z"}]})");
    // Each of CR, NEL, U+2028, vertical tab, form feed and U+2029 ends a line, while CRLF counts
    // once. So "five\r\n\fsix" gives five, an empty line, then six, and the closing CR leaves a
    // final empty line.
    EXPECT_EQ(EmailText::thread(detail, now),
              (Lines{"Refund  [billing]", "", "\u2014 Ada, 2 days ago", "one", "two", "three", "four", "five", "", "six",
                     "\tseven", ""}));
}

} // namespace EmailTextTests
