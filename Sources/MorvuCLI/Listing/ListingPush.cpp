#include "MorvuCLI/Listing/ListingPush.h"

#include <algorithm>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Listing/ListingPaths.h"
#include "MorvuCLI/Listing/TextChecks.h"
#include "MorvuCLI/Versions/VersionBodies.h"
#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu {
namespace listingPushDetail {

// Clears the fields `drop` names in every change, drops the changes left with nothing, and gives
// the languages of the changes that lost a field.
template <class Drop> std::vector<std::string> cut(std::vector<LocaleText>& changes, Drop drop) {
    // The languages of the changes that lost a field. A change emptied entirely is dropped, so
    // with whatsNew dropped, {en-US: whatsNew} and {de-DE: whatsNew, description} give carriers
    // [en-US, de-DE] and leave only de-DE's description.
    std::vector<std::string> carriers;
    std::vector<LocaleText> kept;
    for (auto& change : changes) {
        bool lost = false;
        for (auto field : change.given())
            if (drop(field)) {
                change[field].reset();
                lost = true;
            }
        if (lost) carriers.push_back(change.locale);
        // Checked after the resets, so a change whose every field was cut leaves the plan.
        if (!change.given().empty()) kept.push_back(std::move(change));
    }
    changes = std::move(kept);
    return carriers;
}

// "en-US and de-DE", or "5 languages". A language App Store Connect named reaches the terminal
// in these lines, so its code goes without control characters.
std::string languageList(const std::vector<std::string>& locales) {
    std::vector<std::string> shown;
    for (const auto& locale : locales) shown.push_back(Unicode::onOneLine(locale));
    return Format::languages(shown);
}

} // namespace listingPushDetail

ListingPush::TextPlan ListingPush::planTexts(const RepoListing& repo, const StoreListing& listing) const {
    using listingPushDetail::cut;
    using listingPushDetail::languageList;
    TextPlan plan;

    // App Store Connect's text per language, and the repository's with its defaults filled in
    // for those languages too.
    const auto current = listing.texts(version);
    std::vector<std::string> theirs;
    for (const auto& [locale, text] : current) theirs.push_back(locale);
    for (const auto& [locale, text] : repo.resolved(theirs)) {
        std::optional<LocaleText> before;
        // A language App Store Connect lacks has no `before`, so its text is compared against
        // nothing.
        if (auto it = current.find(locale); it != current.end()) before = it->second;
        if (auto change = text.changes(before)) {
            // Stamped here because the sort below and the language lists read the locale.
            change->locale = locale;
            plan.changes.push_back(std::move(*change));
        }
    }
    std::sort(plan.changes.begin(), plan.changes.end(),
              [](const LocaleText& a, const LocaleText& b) { return a.locale < b.locale; });

    const std::string versionText = Format::version(version.platform, version.version, std::nullopt);

    // The first version on a platform has no What's New to set.
    const bool first = std::none_of(listing.versions.begin(), listing.versions.end(), [&](const StoreVersion& other) {
        return other.platform == version.platform && other.versionId != version.versionId;
    });
    // cut runs only for a first version (short-circuit), and a skip is said only when some change
    // actually held What's New. Because this runs before the state cuts, a language holding only
    // What's New isn't named again below.
    if (first && !cut(plan.changes, [](ListingField f) { return f == ListingField::whatsNew; }).empty())
        plan.skipped.emplace_back("What's New", versionText + " is the app's first version, which has none.");

    // An editable version takes every remaining field.
    if (version.editable) return plan;
    if (version.textEditable) {
        auto carriers = cut(plan.changes, [](ListingField f) { return f.isAppInfo(); });
        if (!carriers.empty())
            plan.skipped.emplace_back("The name, subtitle and privacy links in " + languageList(carriers),
                                      versionText + " is waiting for App Review, so only its own text can change; the "
                                                    "rest waits until it's editable again.");
        return plan;
    }
    // A version neither editable nor text-editable keeps promotional text alone.
    auto carriers = cut(plan.changes, [](ListingField f) { return f != ListingField::promotionalText; });
    if (!carriers.empty())
        plan.skipped.emplace_back("The text in " + languageList(carriers),
                                  versionText + " is out, so only its promotional text can change; the rest goes "
                                                "with the next version.");
    return plan;
}

std::vector<Finding> ListingPush::blocking(const std::vector<LocaleText>& changes) {
    // A language given twice keeps its first change.
    std::map<std::string, LocaleText> byLocale;
    for (const auto& change : changes) byLocale.emplace(change.locale, change);
    std::vector<Finding> out;
    // Warnings and other rules' errors pass; only these would make the request fail.
    for (auto& finding : TextChecks::texts(byLocale, std::nullopt, false))
        if (finding.level == Finding::Level::error && (finding.rule == "limit" || finding.rule == "url"))
            out.push_back(std::move(finding));
    return out;
}

Body ListingPush::textsBody(const std::vector<LocaleText>& changes) {
    // An empty list still gives a "texts" array.
    Body texts = Body::array();
    for (const auto& change : changes) texts.push_back(change.encode());
    return Body{{"texts", texts}};
}

Body ListingPush::reviewBody(const std::optional<ReviewInfo>& changes, const std::optional<std::string>& password) {
    // "fields" is always present, even empty. The password is set after the changed fields, so it
    // wins over any same-named key among them.
    Body fields = Body::object();
    if (changes)
        for (const auto& [key, value] : changes->fields()) fields[key] = value;
    if (password) fields["demoAccountPassword"] = *password;
    Body body = Body::object();
    body["fields"] = fields;
    // Left out unless the change carries a value, so App Store Connect's setting stays.
    if (changes && changes->demoAccountRequired) body["demoAccountRequired"] = *changes->demoAccountRequired;
    return body;
}

void ListingPush::texts(const RepoListing& repo, const StoreListing& listing, Steps& steps) const {
    // Skipped steps are said even when no change is left to send.
    auto plan = planTexts(repo, listing);
    for (const auto& [step, why] : plan.skipped) steps.skip(step, why);
    if (plan.changes.empty()) return;

    // Thrown before steps.change, so no request goes out for any language.
    if (auto refused = blocking(plan.changes); !refused.empty()) {
        std::string message = "Apple wouldn't take the text, so nothing was sent:";
        for (const auto& finding : refused) message += "\n  " + finding.message;
        throw CLIError(CLIError::Kind::failed, message);
    }

    std::vector<std::string> locales;
    for (const auto& change : plan.changes) locales.push_back(change.locale);
    const std::string which = listingPushDetail::languageList(locales);
    // Every language goes in the one request.
    steps.change(client, "PUT", ListingPaths::texts(appId, version.versionId), textsBody(plan.changes),
                 "Set the text in " + which, "set the text in " + which, {});
}

void ListingPush::copyright(const std::optional<std::string>& copyright, Steps& steps) const {
    if (!copyright || copyright->empty()) return;
    if (unicodeEqual(*copyright, version.copyright.value_or(""))) return;
    VersionChange body;
    body.copyright = *copyright;
    steps.change(client, "PATCH", VersionsPaths::version(appId, version.versionId), body.encode(), "Set the copyright",
                 "set the copyright", {});
}

void ListingPush::review(const RepoListing& repo, bool alwaysPassword, const std::filesystem::path& root,
                         Steps& steps) const {
    std::optional<ReviewInfo> changes;
    if (repo.review) changes = repo.review->changes(version.review);
    const auto password = Metadata::demoPassword(repo);

    // Said before anything is sent, and also when nothing is: the file is in the history already.
    if (auto tracked = Metadata::trackedPasswordFile(repo, root))
        steps.output.say("! " + Metadata::trackedPasswordWarning(*tracked));

    // With no differences, a known password is sent only with alwaysPassword. When something
    // differs, a known password rides along in the same body.
    if (!changes && !(alwaysPassword && password)) return;
    steps.change(client, "PUT", ListingPaths::review(appId, version.versionId), reviewBody(changes, password),
                 "Set what App Review is told", "set what App Review is told", {});
}

void ListingPush::contentRights(const std::optional<ContentRights>& answer, const StoreListing& listing,
                                Steps& steps) const {
    if (!answer) return;
    // Sent when App Store Connect has no answer or a different one.
    if (auto theirs = listing.rights(); theirs && theirs->value == answer->value) return;
    Body body = Body::object();
    body["contentRights"] = std::string(answer->rawValue());
    steps.change(client, "PUT", ListingPaths::contentRights(appId), body, "Answered Content Rights",
                 "answer Content Rights", {});
}

} // namespace morvu
