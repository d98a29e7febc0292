/*
 * Resolves the offer a user typed and picks a batch to download, working only from an already
 * fetched OfferList. `offer` tries an exact ID first, then case-insensitive names. It narrows
 * several matches to the single one that is on when asked, and it throws a CLIError that lists the
 * IDs when the choice stays ambiguous. `newestBatch` makes two passes over the offer's codes: the
 * first finds out whether any live batch is on, and the second keeps the newest eligible batch.
 */
#include "MorvuCLI/Products/OfferChoice.h"

#include <string>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu::OfferChoice {
namespace offerchoice_detail {

// The text with letter case folded, in composed form, so that names differing only in case (or
// in how an accented letter is encoded) compare equal.
icu::UnicodeString folded(std::string_view text) {
    icu::UnicodeString u = Icu::ustring(text);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // Without a normalizer the case-folded text is still compared, just not composed.
    if (U_FAILURE(status)) return u;
    icu::UnicodeString normal = nfc->normalize(u, status);
    return U_SUCCESS(status) ? normal : u;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Identical bytes need neither folding nor ICU.
    if (a == b) return true;
    // Pure ASCII is compared caselessly without building ICU strings.
    if (Unicode::isAscii(a) && Unicode::isAscii(b)) return Unicode::equalsCaseless(a, b);
    return folded(a) == folded(b);
}

std::string_view trimmed(std::string_view text) { return Unicode::trimmed(text, Unicode::isBlank); }

} // namespace offerchoice_detail

const StoreOffer& offer(const OfferList& list, std::string_view productId, std::string_view typed, bool active) {
    using namespace offerchoice_detail;
    const std::string_view wanted = trimmed(typed);

    std::vector<const StoreOffer*> matches;
    for (const auto& candidate : list.offers) {
        // IDs are compared exactly, untrimmed on the candidate's side, and at most one is taken.
        if (candidate.offerId == wanted) {
            matches.push_back(&candidate);
            break;
        }
    }
    // Names are searched only when no ID matched, so an ID always wins over a name that equals it.
    if (matches.empty()) {
        for (const auto& candidate : list.offers)
            if (candidate.name && sameIgnoringCase(trimmed(*candidate.name), wanted)) matches.push_back(&candidate);
    }

    std::vector<const StoreOffer*> on;
    for (const StoreOffer* match : matches)
        if (match->active) on.push_back(match);
    // With three matches of which only one is on, `active` picks that one. With none on, or with
    // two on, every match stays and the call fails as ambiguous.
    const std::vector<const StoreOffer*>& chosen = (active && on.size() == 1) ? on : matches;

    const std::string pid(productId);
    if (chosen.size() == 1) return *chosen.front();
    if (chosen.empty())
        throw CLIError(CLIError::Kind::notFound, pid + " has no offer code " + std::string(wanted) +
                                                     ": morvu offer-codes list " + pid + " shows them.");
    std::vector<std::string> ids;
    for (const StoreOffer* each : chosen)
        ids.push_back(Unicode::onOneLine(each->offerId) + (each->active ? " (on)" : " (off)"));
    throw CLIError(CLIError::Kind::failed, pid + " has " + std::to_string(chosen.size()) + " offer codes named " +
                                               std::string(wanted) + ": give --offer one's ID, " +
                                               Format::list(ids, false) + ".");
}

const OfferCodes* newestBatch(const StoreOffer& offer) {
    bool anyLive = false;
    for (const auto& codes : offer.codes)
        if (!codes.code && codes.active && !codes.sandbox) anyLive = true;
    const OfferCodes* newest = nullptr;
    for (const auto& codes : offer.codes) {
        // A record with a `code` is a custom code, never a batch.
        if (codes.code || !codes.active) continue;
        if (anyLive && codes.sandbox) continue;
        // The strict `>` keeps the first of equal `created` texts, and an absent one loses to any
        // present one.
        if (!newest || codes.created.value_or("") > newest->created.value_or("")) newest = &codes;
    }
    return newest;
}

} // namespace morvu::OfferChoice
