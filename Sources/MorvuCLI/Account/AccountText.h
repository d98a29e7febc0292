#pragma once
// The `whoami` page (the account of the current sign-in, what it may do and the calls used), and the
// word wrap that other renderers share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Account/Account.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {

// Words (split at single spaces only, empty pieces dropped; line breaks and tabs stay inside their
// words) filled into lines of at most `width` characters. A word longer than the width stands alone
// and is never broken; a width of 0 or less gives a word a line.
std::vector<std::string> wrapped(std::string_view text, std::int64_t width);

namespace AccountText {

// The page: the account's email as its title, the "This sign-in" section (name and client, apps,
// scopes, approvals, and "from MORVU_TOKEN" when the token comes from there) and, with a quota, the
// "Calls" section.
std::vector<std::string> whoami(const Me& me, bool fromEnvironment, TextStyle style, Clock::Moment now);

// One quota line: "1,234 of 5,000 this week, resets Mon 9:00 AM".
std::string use(const QuotaUse& counter, std::string_view label, Clock::Moment now);

} // namespace AccountText
} // namespace morvu
