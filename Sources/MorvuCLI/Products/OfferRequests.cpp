/*
 * Turns the offer-code command lines into checks and request bodies. Each `refusal` returns the
 * first failing check as a sentence. The matching `body` is meant to run only on values that
 * passed, and it parses those values again to get their wire form. OfferGenerate's checks and body
 * both read days against a `now` they are given, so the same moment should be passed to both.
 * OfferCodeRules holds the custom-code form, which both generating a code and turning one off rely
 * on.
 */
#include "MorvuCLI/Products/OfferRequests.h"

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Store/Days.h"
#include "MorvuCLI/Store/Periods.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/Regions.h"

namespace morvu {

std::optional<std::string> OfferCreate::refusal() const {
    if (auto refused = ProductId::refusal(productId)) return refused;
    if (duration && !StorePeriod::parseDuration(*duration))
        return "--duration is " + std::string(StorePeriod::durations) + ".";
    if (price && !StorePrice::parse(*price)) return std::string("--price is a number with a point for its cents: 0.99, or 0.");
    if (country)
        if (auto refused = StoreCountry::countryRefusal(*country, false, true)) return refused;
    if (mode && !StoreMode::parse(*mode)) return std::string("--mode is freetrial, payasyougo or payupfront.");
    // A mode is what marks a subscription's offer here, so --no-auto-renew is refused without one.
    if (noAutoRenew && !mode)
        return std::string("--no-auto-renew is a subscription's offer's: an in-app purchase doesn't renew.");
    return std::nullopt;
}

OfferCreateBody OfferCreate::body() const {
    OfferCreateBody body;
    body.name = name;
    // Lower-cased as Unicode text, without a locale's special cases.
    icu::UnicodeString words = Icu::ustring(eligible);
    // The root locale avoids language-specific lowercasing rules, such as those of Turkish for
    // "I".
    words.toLower(icu::Locale::getRoot());
    body.eligibilities = CLI::listed(Icu::utf8(words));
    // --replace-intro gives "replaceintrooffers"; a mode alone gives "stackwithintrooffers"; with
    // neither, the key is left out.
    if (mode || replaceIntro) body.offerEligibility = replaceIntro ? "replaceintrooffers" : "stackwithintrooffers";
    if (duration) body.duration = StorePeriod::parseDuration(*duration);
    if (mode) body.mode = StoreMode::parse(*mode);
    // A subscription's offer with no --periods is sent with 1 period; an in-app purchase's offer
    // leaves the key out.
    if (periods)
        body.periods = periods;
    else if (mode)
        body.periods = 1;
    if (country) body.territory = StoreCountry::parse(*country);
    if (price) body.price = StorePrice::parse(*price);
    if (noAutoRenew) body.autoRenew = false;
    // Copied as they are, so no --countries leaves the key out.
    body.countries = regions;
    return body;
}

std::string OfferCreate::done() const { return "\u2713 Made the offer " + name + ", with no codes yet."; }

std::optional<std::string> OfferGenerate::refusal(Clock::Moment now) const {
    if (expires && !StoreDay::parse(*expires, now)) return std::string("--expires is a date, as 2026-12-31.");
    if (code) {
        if (!OfferCodeRules::isCustomCode(*code)) return std::string(OfferCodeRules::customCodeRefusal);
        // A custom code makes no file, so the batch-only options are refused with it.
        if (sandbox || wait || file)
            return std::string("--sandbox, --wait and --file are a batch's: a custom code has no file of codes.");
    } else if (wait != file.has_value()) {
        return std::string("--wait and --file go together: wait for Apple, then write the codes there. Without "
                           "them, morvu offer-codes download writes them later.");
    }
    return std::nullopt;
}

OfferGenerateBody OfferGenerate::body(Clock::Moment now) const {
    OfferGenerateBody body;
    body.code = code;
    body.count = count;
    // Read again against `now`, so the day sent is the one the check accepted only when the same
    // moment is passed.
    if (expires) body.expires = StoreDay::parse(*expires, now);
    if (sandbox) body.sandbox = true;
    return body;
}

namespace OfferCodeRules {

bool isCustomCode(std::string_view code) {
    // The length is in bytes, and because only ASCII passes the loop below, bytes and characters
    // agree.
    if (code.empty() || code.size() > 64) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::optional<std::string> deactivateRefusal(const std::optional<std::string>& batch,
                                             const std::optional<std::string>& code) {
    // Giving neither option passes this check.
    if (batch && code) return std::string("Turn off one batch (--batch) or one custom code (--code), never both at once.");
    if (code && !isCustomCode(*code)) return std::string(customCodeRefusal);
    return std::nullopt;
}

} // namespace OfferCodeRules

} // namespace morvu
