#pragma once
// One page of an app's support email as the list asks for it: the query of its options, passed on
// without any test, and the "More:" line that fetches the next, older page with the same options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Email/Email.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::EmailListing {

// The options as typed; each is sent only when given, an empty text included.
struct Filters {
    std::optional<std::string> folder;
    std::optional<std::string> search;
    std::optional<std::string> before;
};

// folder (lower-cased), q and before, in that order.
Query query(const Filters& filters);

// A moment as the list's --before takes it: UTC with milliseconds, "2025-03-04T17:05:09.000Z".
std::string pagingMoment(Clock::Moment moment);

// "More: morvu email" with the app (when one was named: its App Store ID), the folder as typed,
// the search and "--before" the last thread's time; nothing for an empty page. Every page that
// has threads gets one: the answer doesn't say whether older threads exist.
std::optional<std::string> more(const std::vector<EmailThread>& threads, const Filters& filters,
                                std::optional<std::int64_t> app);

} // namespace morvu::EmailListing
