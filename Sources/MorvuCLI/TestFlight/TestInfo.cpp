/*
 * Builds the one-line confirmations shown after the test information of a language or the review
 * details were changed, naming just the parts that were set.
 */
#include "MorvuCLI/TestFlight/TestInfo.h"

#include <algorithm>
#include <utility>

#include "MorvuCLI/Release/ReleaseCheck.h"

namespace morvu::TestFlightText {

std::string setTestInfo(const std::vector<std::string>& keys, std::string_view language) {
    // This table's order, not the order of keys, sets the order of the words; a key not listed
    // here adds nothing, and a key given twice still adds its word once.
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"description", "description"},
        {"feedbackEmail", "feedback email"},
        {"marketingUrl", "marketing URL"},
        {"privacyPolicyUrl", "privacy policy URL"},
    };
    std::vector<std::string> words;
    for (const auto& [key, name] : named)
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) words.emplace_back(name);
    return "\u2713 Set the test information in " + std::string(language) + ": its " + ReleaseCheck::list(words, false) +
           ".";
}

std::string setReview(bool contact, bool signIn, bool notes) {
    // The words keep the fixed order contact, sign-in, notes, whichever flags are set.
    std::vector<std::string> words;
    if (contact) words.emplace_back("contact");
    if (signIn) words.emplace_back("sign-in");
    if (notes) words.emplace_back("notes");
    return "\u2713 Set what Beta App Review is told: its " + ReleaseCheck::list(words, false) + ".";
}

} // namespace morvu::TestFlightText
