#pragma once
// What testers sent from TestFlight: reading it page by page, and the rows of its table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"

namespace morvu::Feedback {

// The feedback collected from the pages read, in page order, and the raw body of the last page.
struct Collected {
    std::vector<TesterFeedback> feedback;
    std::string body;
};

// GET /v1/apps/<id>/testflight/feedback, with `kind` ("screenshot" or "crash") on every page
// when given and `cursor` on every page after the first. Only the first page is read unless
// `everyPage`; then pages are read until one has no `next` (Pages::each: a cursor met before is
// an unexpected answer). A failure on any page ends the read with that error.
Collected read(const Client& client, std::int64_t appId, const std::optional<std::string>& kind, bool everyPage);

// Kind, Sent, Platform, Version, Build, Email, Note, Screenshots, Feedback ID: one row per piece
// of feedback, texts as sent, the moment in UTC ISO 8601, the screenshots counted in plain digits.
Table table(const std::vector<TesterFeedback>& feedback);

} // namespace morvu::Feedback
