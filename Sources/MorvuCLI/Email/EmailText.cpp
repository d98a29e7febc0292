#include "MorvuCLI/Email/EmailText.h"

#include <string_view>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::EmailText {
namespace {

// A cell or a heading is one line: every control character goes, line feeds too.
std::string oneLine(std::string_view text) { return Unicode::onOneLine(text); }

std::string marks(const EmailThread& thread) {
    std::string out;
    auto add = [&out](bool on, std::string_view word) {
        if (on) out += (out.empty() ? "" : ", ") + std::string(word);
    };
    add(thread.urgent, "urgent");
    add(thread.unread, "unread");
    add(thread.answered, "answered");
    return out;
}

std::string sender(const EmailMessage& message) {
    if (message.direction == "outgoing") return "You";
    return oneLine(message.fromName.value_or(message.fromAddress));
}

} // namespace

std::string noEmail() { return "No email here yet."; }

std::vector<std::string> threads(const std::vector<EmailThread>& threads, Clock::Moment now) {
    std::vector<Columns::Row> rows;
    rows.reserve(threads.size());
    for (const auto& thread : threads) {
        rows.push_back({
            std::to_string(thread.id),
            oneLine(thread.category),
            oneLine(thread.customerName.value_or(thread.customerAddress)),
            Format::ago(thread.lastMessageAt, now),
            marks(thread),
            oneLine(thread.summary.value_or(thread.subject)),
        });
    }
    return Columns::laidOut(rows);
}

std::vector<std::string> thread(const EmailThreadDetail& detail, Clock::Moment now) {
    std::vector<std::string> lines{oneLine(detail.thread.subject) + "  [" + oneLine(detail.thread.category) + "]"};
    if (detail.thread.summary) lines.push_back(oneLine(*detail.thread.summary));
    for (const auto& message : detail.messages) {
        lines.emplace_back();
        lines.push_back("\u2014 " + sender(message) + ", " + Format::ago(message.sentAt, now));
        // The text as sent, line by line: an empty line stays, and so does a last line break. It is
        // split at every line break (CR LF as one) before the filter, which would take CR, VT, FF
        // and NEL and run the words on either side together.
        for (std::string_view line : Unicode::lines(message.text))
            lines.push_back(Unicode::withoutControls(line, "\t"));
    }
    return lines;
}

} // namespace morvu::EmailText
