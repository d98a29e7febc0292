/*
 * Reads tester feedback from the service one page at a time, gathering the items and keeping the
 * last page's raw body. It also lays the items out as table rows.
 */
#include "MorvuCLI/TestFlight/Feedback.h"

#include <utility>

#include "MorvuCLI/Service/Pages.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"

namespace morvu::Feedback {

Collected read(const Client& client, std::int64_t appId, const std::optional<std::string>& kind, bool everyPage) {
    const std::string path = TestFlightPaths::feedback(appId);
    Collected collected;
    // The lambda first gets no cursor, then each cursor it returned. Returning none ends the read.
    Pages::each([&](const std::optional<std::string>& cursor) -> std::optional<std::string> {
        Query query;
        if (kind) query.push_back({"kind", *kind});
        if (cursor) query.push_back({"cursor", *cursor});
        auto page = client.get<FeedbackPage>(path, query);
        for (auto& item : page.value.feedback) collected.feedback.push_back(std::move(item));
        // Each page replaces the saved body, so after three pages only the third page's body is
        // left for JSON output.
        collected.body = std::move(page.body);
        // Without `everyPage` the first page's `next` is ignored, even when the service offers
        // one.
        if (!everyPage) return std::nullopt;
        return std::move(page.value.next);
    });
    return collected;
}

Table table(const std::vector<TesterFeedback>& feedback) {
    // The table starts with its headers and no rows.
    Table out{{"Kind", "Sent", "Platform", "Version", "Build", "Email", "Note", "Screenshots", "Feedback ID"}, {}};
    for (const auto& item : feedback) {
        const auto& build = item.build;
        // Feedback without a build leaves Platform, Version and Build empty. A build without a
        // version or number leaves only that cell empty.
        out.rows.push_back({
            item.kind,
            IsoDate::format(item.createdAt),
            build ? build->platform : std::string(),
            build ? build->version.value_or("") : std::string(),
            build ? build->number.value_or("") : std::string(),
            item.email.value_or(""),
            item.comment.value_or(""),
            std::to_string(item.screenshots.size()),
            item.feedbackId,
        });
    }
    return out;
}

} // namespace morvu::Feedback
