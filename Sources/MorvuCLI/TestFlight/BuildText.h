#pragma once
// TestFlight builds put into words for people: a build's name, suggested follow-up commands, the
// build list, the newest build, the words of a state while a build is awaited, confirmations,
// and the pieces the TestFlight renderers share (aligned rows, state dots, days left, counts,
// short days). All are pure: nothing here prints, reads the clock or fails.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::TestFlightText {

// "iOS 1.4 (212)", "macOS (7)": the platform and version, then the number in brackets, dimmed.
std::string version(std::string_view platform, const std::optional<std::string>& version, std::string_view build,
                    const TextStyle& style);
// "morvu builds wait 212 --testable", "morvu builds submit 7 --platform macos": the platform is
// left out for ios, the other options follow it. The number is quoted for the shell when needed
// (and put after "--" when it starts with "-", as Next::words does).
std::string command(std::string_view verb, std::string_view build, std::string_view platform,
                    std::string_view options = {});

// One line per build, in the order given, in aligned columns: dot and platform, version, number,
// state, when it was uploaded, and the upload error or the days left.
std::vector<std::string> builds(const std::vector<ManagedBuild>& builds, const TextStyle& style,
                                Clock::Moment now);
// "1.4 (212) ready to test".
std::string latest(const ManagedBuild& build, const TextStyle& style);
// A state while a build is awaited: "ready for internal testers" for internalonly, else the
// state's usual words.
std::string waiting(std::string_view state);
// "✓ Put iOS 1.4 (212) in "Beta" and took it out of "QA".": the names are quoted here.
std::string distributed(std::string_view build, const std::vector<std::string>& into,
                        const std::vector<std::string>& outOf);

// "✓ Set the test information in en-US: its description and feedback email.": the fields among
// description, feedbackEmail, marketingUrl and privacyPolicyUrl that `keys` holds, in that order;
// other keys are left out.
std::string setTestInfo(const std::vector<std::string>& keys, std::string_view language);
// "✓ Set what Beta App Review is told: its contact and notes.": the parts that are true, in the
// order contact, sign-in, notes.
std::string setReview(bool contact, bool signIn, bool notes);

// Rows laid out in aligned columns, trailing empty cells dropped so no line ends in blanks.
std::vector<std::string> rows(const std::vector<std::vector<std::string>>& rows);
// "●": green for builds testers can install, red for failed, rejected and expired, amber else.
std::string buildDot(std::string_view state, const TextStyle& style);
// "27 days left", "1 day left" (rounded up), "expires today" once the moment has come.
std::string daysLeft(Clock::Moment expiresAt, Clock::Moment now);
// Counts grouped and right-aligned, each followed by its noun: " 1 tester", "12 testers".
std::vector<std::string> lined(const std::vector<std::int64_t>& counts, std::string_view one,
                               std::string_view several);
// "Mar 5" in the user's time zone, "Mar 5, 2024" when its year is not the current one.
std::string day(Clock::Moment moment, Clock::Moment now);

} // namespace morvu::TestFlightText
