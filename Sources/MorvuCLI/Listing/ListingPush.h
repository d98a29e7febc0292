#pragma once
// Sending the repository's listing of one store version to App Store Connect, one piece at a
// time: the per-language texts, the copyright line, what App Review is told, and the app's
// Content Rights answer. Each piece compares first, sends at most one change request (which may
// wait for approval in the morvu app) and records it in the caller's step report; a piece equal
// to App Store Connect's sends and records nothing.
//
// The demo account's password travels only inside the App Review request's body: no line, step
// record or JSON answer of these operations holds it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/Findings.h"
#include "MorvuCLI/Listing/Listing.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Service/Steps.h"
#include "MorvuCLI/Versions/ReviewInfo.h"
#include "MorvuCLI/Versions/VersionAddress.h"

namespace morvu {

// The listing pushes of one store version of one app, sent to the version's address.
struct ListingPush : VersionAddress {
    // What the texts push would send, before anything is said or sent.
    struct TextPlan {
        // Per language, only the fields to send, in language-code order.
        std::vector<LocaleText> changes;
        // The steps left out, {step, reason}, in the order they are said.
        std::vector<std::pair<std::string, std::string>> skipped;
    };
    // The repository's texts (defaults filled in over App Store Connect's languages) against
    // App Store Connect's, cut down to what the version's state still takes.
    TextPlan planTexts(const RepoListing& repo, const StoreListing& listing) const;

    // The findings that make Apple refuse the texts: errors of the "limit" and "url" rules.
    static std::vector<Finding> blocking(const std::vector<LocaleText>& changes);
    // {"texts": [{"locale", fields…}, …]}.
    static Body textsBody(const std::vector<LocaleText>& changes);
    // {"fields": {…}, "demoAccountRequired"?}: the changed text fields, the password under
    // "demoAccountPassword" when one is known, and demoAccountRequired only when it changed.
    static Body reviewBody(const std::optional<ReviewInfo>& changes, const std::optional<std::string>& password);

    // Brings the texts in line: says the skipped steps, refuses before sending when Apple would
    // reject a field ("Apple wouldn't take the text, so nothing was sent:", failed), then sends
    // one PUT <version>/texts.
    void texts(const RepoListing& repo, const StoreListing& listing, Steps& steps) const;
    // PATCH <version> {"copyright"} when the repository's copyright is given, not empty, and not
    // App Store Connect's.
    void copyright(const std::optional<std::string>& copyright, Steps& steps) const;
    // PUT <version>/review with what differs. `root` is the repository root, where git is asked
    // whether the password's file is tracked (then a warning comes first, whatever follows).
    // With `alwaysPassword` a known password is sent even when nothing else differs.
    void review(const RepoListing& repo, bool alwaysPassword, const std::filesystem::path& root, Steps& steps) const;
    // PUT /v1/apps/<id>/content-rights unless App Store Connect already gives the same answer.
    void contentRights(const std::optional<ContentRights>& answer, const StoreListing& listing, Steps& steps) const;
};

} // namespace morvu
