#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Core/Unicode.h"

#include <initializer_list>
#include <utility>

#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {
namespace {

using Words = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The text of the first entry whose word is `word`, compared exactly.
std::optional<std::string> lookUp(Words table, std::string_view word) {
    for (const auto& [wire, text] : table)
        if (wire == word) return std::string(text);
    return std::nullopt;
}

// A word no table lists is shown as sent, but on one line and without control characters: it
// stands inside a phrase of a line for people ("App Review has iOS 2.0 already (…).").
std::string mapped(Words table, std::string_view word) {
    return lookUp(table, word).value_or(Unicode::onOneLine(word));
}

} // namespace

std::string platform(std::string_view word) {
    return mapped({{"iphone", "iPhone"},
                   {"ipad", "iPad"},
                   {"ios", "iOS"},
                   {"mac", "Mac"},
                   {"macos", "macOS"},
                   {"appletv", "Apple TV"},
                   {"tvos", "tvOS"},
                   {"visionos", "visionOS"}},
                  word);
}

std::string version(std::string_view platformWord, const std::optional<std::string>& version,
                    const std::optional<std::string>& build) {
    // A version's name stands inside a line: a line break or a tab in it shows as a space.
    std::string out = platform(platformWord);
    if (version) out += " " + Unicode::onOneLine(*version);
    if (build) out += " (" + Unicode::onOneLine(*build) + ")";
    return out;
}

std::string storeState(std::string_view state) {
    return mapped({{"prepareforsubmission", "being prepared"},
                   {"readyforreview", "submitted"},
                   {"waitingforreview", "waiting for review"},
                   {"inreview", "in review"},
                   {"pendingdeveloperrelease", "approved, waiting for you to release it"},
                   {"pendingapplerelease", "approved, waiting for its release date"},
                   {"accepted", "approved, on its way to the App Store"},
                   {"processingforappstore", "approved, on its way to the App Store"},
                   {"processingfordistribution", "approved, on its way to the App Store"},
                   {"readyforsale", "on the App Store"},
                   {"readyfordistribution", "on the App Store"},
                   {"rejected", "rejected by App Review"},
                   {"metadatarejected", "rejected by App Review for its listing"},
                   {"invalidbinary", "refused for its build"},
                   {"developerrejected", "taken back from App Review"},
                   {"waitingforexportcompliance", "waiting for export compliance"},
                   {"replacedwithnewversion", "replaced by a newer version"},
                   {"removedfromsale", "removed from sale"},
                   {"developerremovedfromsale", "removed from sale"}},
                  state);
}

std::string goesOut(const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& date,
                    Clock::Moment now) {
    if (!releaseType) return "";
    if (*releaseType == "manual") return "you release it";
    if (*releaseType == "afterapproval") return "out once approved";
    if (*releaseType == "scheduled") return date ? "out " + moment(*date, now) : "out on its day";
    return "";
}

std::string phased(std::string_view state) {
    if (auto text = lookUp({{"inactive", "released in phases"},
                            {"active", "phased release under way"},
                            {"paused", "phased release paused"},
                            {"complete", "phased release complete"}},
                           state))
        return *text;
    return "phased release " + Unicode::onOneLine(state);
}

std::string buildState(std::string_view state) {
    return mapped({{"testing", "ready to test"},
                   {"missingcompliance", "missing export compliance"},
                   {"internalonly", "internal testers only"},
                   {"waitingforreview", "waiting for Beta App Review"},
                   {"inreview", "in Beta App Review"},
                   {"rejected", "rejected by Beta App Review"}},
                  state);
}

std::string shown(std::string_view text) {
    // Every line break becomes a line feed before the filter takes the other controls, so that a
    // CR, NEL or LS between two words still parts them.
    std::string broken;
    broken.reserve(text.size());
    bool first = true;
    for (std::string_view line : Unicode::lines(text)) {
        if (!first) broken += '\n';
        broken += line;
        first = false;
    }
    return Unicode::withoutControls(broken, "\n\t");
}

} // namespace morvu::Format
