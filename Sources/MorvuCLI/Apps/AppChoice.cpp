/*
 * Picks one app ID from what the user typed. resolve tries, in order, the text as an App Store ID,
 * then the folder's project link, then the sign-in's app list fetched from the service. In the
 * last step match compares the text with each app's ID and bundle ID, then with folded names,
 * whole matches first and prefixes after. Ambiguity and missing matches become CLIErrors that list
 * what could be meant.
 */
#include "MorvuCLI/Apps/AppChoice.h"

#include <charconv>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "MorvuCLI/Apps/AppsPaths.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::AppChoice {

namespace {

// The text with case folded and every combining mark removed, in decomposed form, so that
// "Café", "CAFE" and "cafe" (precomposed or not) all read alike. No locale rules apply.
icu::UnicodeString folded(std::string_view text) {
    // Text that isn't valid UTF-8 is converted by ICU's own replacement rules, not rejected.
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // If the normaliser can't be had, the text is only case-folded and combining marks stay.
    if (U_FAILURE(status)) return u.foldCase(U_FOLD_CASE_DEFAULT);
    u = nfd->normalize(u, status);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    u = nfd->normalize(u, status); // folding can give letters that decompose again
    icu::UnicodeString out;
    for (int32_t i = 0; i < u.length();) {
        UChar32 c = u.char32At(i);
        // Drops every code point in the mark categories (nonspacing, spacing and enclosing); after
        // NFD, "é" has become "e" plus such a mark.
        if (!(U_GET_GC_MASK(c) & U_GC_M_MASK)) out.append(c);
        i += U16_LENGTH(c);
    }
    return out;
}

} // namespace

CLIError noApps() {
    return CLIError(CLIError::Kind::failed, "This sign-in covers none of your apps. Add one in the morvu app.");
}

std::optional<std::int64_t> appStoreID(std::string_view text) {
    // Text under six characters, sign included, is never an App Store ID. A short number like
    // "12345" goes on to be matched against the app list instead.
    if (text.size() < 6) return std::nullopt;
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // Only ASCII digits count, so "123 456" or "12e456" isn't an ID.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars takes a "-" but not a "+"; the range check is its own.
    std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits past the int64 range make from_chars report out of range, giving nothing rather than
    // a wrapped value.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

// Returns a reference into `apps`, valid only as long as that vector lives.
const App& match(std::string_view text, const std::vector<App>& apps) {
    for (const auto& app : apps)
        if (std::to_string(app.id) == text || unicodeEqual(app.bundleId, text)) return app;

    const icu::UnicodeString wanted = folded(text);
    std::vector<const App*> whole;
    std::vector<const App*> prefixed;
    for (const auto& app : apps) {
        icu::UnicodeString name = folded(app.name);
        if (name == wanted)
            whole.push_back(&app);
        else if (!wanted.isEmpty() && name.startsWith(wanted))
            prefixed.push_back(&app);
    }
    // Whole-name matches beat prefixes. With apps "Notes" and "Notes Pro", "notes" picks "Notes"
    // alone, and "note" is ambiguous between both.
    const auto& candidates = whole.empty() ? prefixed : whole;
    if (candidates.empty())
        throw CLIError(CLIError::Kind::notFound, "None of your apps this sign-in covers is " + std::string(text) + ".");
    if (candidates.size() == 1) return *candidates.front();

    std::string message = std::string(text) + " could be ";
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0) message += " or ";
        message += Unicode::onOneLine(candidates[i]->name) + " (" + std::to_string(candidates[i]->id) + ")";
    }
    // Ambiguity is a failure, not notFound, and the message lists each candidate with its ID.
    throw CLIError(CLIError::Kind::failed, message + ". Use its App Store ID.");
}

std::int64_t resolve(const std::optional<std::string>& text, const Client& client, const std::filesystem::path& folder) {
    if (text)
        if (auto id = appStoreID(*text)) return *id;

    // Without a text, a linked folder decides. With a text, the link is used only when the text
    // equals its bundle ID; otherwise it is passed over.
    if (auto found = Project::link(folder)) {
        if (!text || unicodeEqual(*text, found->link.bundleId)) return found->link.appId;
    }

    // The app list is fetched only when neither the ID nor the link settled the choice.
    const auto apps = client.get<AppList>(AppsPaths::apps()).value.apps;
    // With a text, an empty list ends in match's notFound, not in noApps.
    if (text) return match(*text, apps).id;
    if (apps.empty()) throw noApps();
    // A sign-in that covers exactly one app needs no name.
    if (apps.size() == 1) return apps.front().id;
    std::string names;
    for (const auto& app : apps) {
        if (!names.empty()) names += ", ";
        names += Unicode::onOneLine(app.name);
    }
    throw CLIError(CLIError::Kind::failed, "Name an app, or run morvu link in its repo. Yours: " + names + ".");
}

} // namespace morvu::AppChoice
