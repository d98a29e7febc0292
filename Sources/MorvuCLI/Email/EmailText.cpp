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
        // The text as sent, line by line: an empty line stays, and so does a last line feed.
        const std::string text = Unicode::withoutControls(message.text, "\n\t");
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return lines;
}

} // namespace morvu::EmailText
