/*
 * Matches a group name a person typed against the app's groups. Names are compared after ICU
 * decomposition and case folding. id walks the groups in order and takes the first whose ID equals
 * the text exactly or whose folded name equals the folded text. When nothing matches, the error
 * lists every named group on one line, so the user sees what they could have typed.
 */
#include "MorvuCLI/TestFlight/GroupName.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"

namespace morvu::GroupName {

namespace groupNameDetail {

// Decomposed, case-folded, decomposed again (folding can give letters that decompose), so
// that "É" and "e\u0301" compare equal while "e" and "é" do not.
icu::UnicodeString folded(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // If ICU can't give its NFD normalizer, only case folding is applied, and composed and
    // decomposed forms then no longer compare equal.
    if (U_FAILURE(status)) return u.foldCase(U_FOLD_CASE_DEFAULT);
    u = nfd->normalize(u, status);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    // The second normalization gets its own status; if it fails, the folded text from before it is
    // returned.
    UErrorCode again = U_ZERO_ERROR;
    icu::UnicodeString out = nfd->normalize(u, again);
    return U_FAILURE(again) ? u : out;
}

} // namespace groupNameDetail

bool sameName(std::string_view a, std::string_view b) {
    return groupNameDetail::folded(a) == groupNameDetail::folded(b);
}

std::string id(std::string_view name, const std::vector<BuildGroup>& groups) {
    for (const auto& group : groups) {
        // Within each group the ID is tested before the name. An earlier group whose name matches
        // still wins over a later group whose ID matches, because the list's order decides first.
        if (group.groupId == name) return group.groupId;
        if (group.name && sameName(*group.name, name)) return group.groupId;
    }
    std::string list;
    for (const auto& group : groups) {
        if (!group.name) continue;
        if (!list.empty()) list += ", ";
        list += "\"" + Unicode::onOneLine(*group.name) + "\"";
    }
    // With no named group at all, the message ends "The app's groups: none."
    if (list.empty()) list = "none";
    throw CLIError(CLIError::Kind::notFound,
                   "No group \"" + Unicode::onOneLine(name) + "\". The app's groups: " + list + ".");
}

} // namespace morvu::GroupName
