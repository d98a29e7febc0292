#include "MorvuCLI/TestFlight/FeedbackText.h"

#include <string_view>
#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/TestFlight/BuildText.h"

namespace morvu::TestFlightText {
namespace feedbackTextDetail {

// One cell of one line: no control character of any kind stays in it.
// A line break or a tab shows as a space, as in every table, rather than running words together.
std::string cell(std::string_view text) { return Unicode::onOneLine(text); }

std::string buildCell(const FeedbackBuild& build, const TextStyle& style) {
    std::optional<std::string> version;
    if (build.version) version = cell(*build.version);
    std::string text = Format::version(cell(build.platform), version, std::nullopt);
    if (build.number) text += " " + style.dim("(" + cell(*build.number) + ")");
    return text;
}

// The note's lines that hold something, without control characters other than tabs. The note is
// split at every line break (CR LF as one) before the filter, which would take CR, VT, FF and NEL
// and run the words on either side together.
std::vector<std::string> noteLines(std::string_view comment) {
    std::vector<std::string> lines;
    for (std::string_view part : Unicode::nonEmptyLines(comment)) {
        std::string line = Unicode::withoutControls(part, "\t");
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace feedbackTextDetail

std::vector<std::string> feedback(const std::vector<TesterFeedback>& feedback, const TextStyle& style,
                                  Clock::Moment now) {
    using namespace feedbackTextDetail;
    std::vector<std::vector<std::string>> headers;
    headers.reserve(feedback.size());
    for (const auto& item : feedback) {
        headers.push_back({
            style.bold(item.isCrash() ? "Crash" : "Screenshot"),
            Format::ago(item.createdAt, now),
            item.build ? buildCell(*item.build, style) : std::string(),
            item.email ? cell(*item.email) : std::string(),
            style.dim(cell(item.feedbackId)),
        });
    }
    const auto headerLines = rows(headers);

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < feedback.size() && i < headerLines.size(); ++i) {
        lines.push_back(headerLines[i]);
        if (feedback[i].comment)
            for (auto& line : noteLines(*feedback[i].comment)) lines.push_back("  " + line);
    }
    for (const auto& item : feedback) {
        if (!item.isCrash()) continue;
        // a crash whose ID no shell word can hold gets no hint: pasted, it would fetch another's log
        const std::string fetch = Next::words("testflight crash-log", {item.feedbackId});
        if (Next::canName(fetch)) {
            lines.emplace_back();
            lines.push_back(style.dim("Next: morvu " + fetch));
        }
        break;
    }
    return lines;
}

} // namespace morvu::TestFlightText
