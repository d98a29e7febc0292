#pragma once
// Saving what testers sent to a folder, for reading later: Apple's screenshot links expire. Each
// piece of feedback gets a note file with its facts, its screenshots, and for a crash its log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"

namespace morvu::Feedback {

// The start of every file name of one piece of feedback, "<kind>-<id>", made from the service's
// words so that it is always one harmless name inside the folder: letters, digits, "_" and "-"
// stay, and a "." between other characters; every other byte (a "/", "\", "%", a blank, a
// control character) is written as "%XX", as is a "." at either end or after another "." (no
// hidden name, no "..") and a "-" in the kind (so two different pairs never share a name).
// "screenshot" and "crash" with ordinary IDs come out as they are.
std::string fileStem(std::string_view kind, std::string_view feedbackId);

// The extension a screenshot is saved with: that of the link's path when it is 1 to 10 letters
// and digits, else "png".
std::string screenshotExtension(std::string_view url);

// The note file: the kind and when it was sent (relative to now), "Build <platform version
// (number)>" when known, "From <email>" when known, then an empty line and the tester's note as
// sent, ending with a line feed.
std::string note(const TesterFeedback& item, Clock::Moment now);

// Writes every piece of feedback into the folder (made with its parents): "<stem>.txt", then each
// screenshot as "<stem>-<n>.<ext>" (n from 1), then for a crash whose log the service has,
// "<stem>.crash". Files of those names are replaced whole; nothing else in the folder is touched,
// and nothing is written outside it. The first error ends the save, with the files written so
// far left in place; after the last file, "✓ <n> items saved to <folder>." goes out through
// `output.say`.
void saveAll(const std::vector<TesterFeedback>& feedback, const std::string& folder, std::int64_t appId,
             const Client& client, const Output& output);

} // namespace morvu::Feedback
