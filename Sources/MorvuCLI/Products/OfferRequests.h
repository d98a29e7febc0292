#pragma once
// What a user asks of an offer code, as typed: making an offer, generating its codes and turning
// one off. Each has its checks, made before anything is sent (a refusal is the parser's, exit 2),
// and the body it sends. A body leaves out every key without a value, and a flag's key goes only
// in the one direction the flag switches.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

// The body of a new offer.
struct OfferCreateBody {
    std::string name;
    std::vector<std::string> eligibilities;
    std::optional<std::string> offerEligibility; // replaceintrooffers or stackwithintrooffers
    std::optional<std::string> duration;         // a duration word
    std::optional<std::string> mode;             // a mode word
    std::optional<std::int64_t> periods;
    std::optional<std::string> territory;        // a storefront (se) or a territory (SWE)
    std::optional<Decimal> price;
    std::optional<bool> autoRenew;               // only ever false
    std::optional<std::vector<std::string>> countries;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"name", &OfferCreateBody::name},
            Field{"eligibilities", &OfferCreateBody::eligibilities},
            Field{"offerEligibility", &OfferCreateBody::offerEligibility},
            Field{"duration", &OfferCreateBody::duration},
            Field{"mode", &OfferCreateBody::mode},
            Field{"periods", &OfferCreateBody::periods},
            Field{"territory", &OfferCreateBody::territory},
            Field{"price", &OfferCreateBody::price},
            Field{"autoRenew", &OfferCreateBody::autoRenew},
            Field{"countries", &OfferCreateBody::countries},
        };
    }
    Body encode() const { return encodeFields(*this); }
};

// A new offer as typed on the command line.
struct OfferCreate {
    std::string productId;
    std::string name;
    std::string eligible; // --for: words separated by commas, or all
    std::optional<std::string> mode;
    std::optional<std::string> duration;
    std::optional<std::int64_t> periods;
    bool replaceIntro = false;
    bool noAutoRenew = false;
    std::optional<std::string> price;
    std::optional<std::string> country;
    std::optional<std::vector<std::string>> regions; // already read by StoreCountry::regions

    // The first of the checks that fails, in order: the product ID, --duration, --price,
    // --country, --mode, then --no-auto-renew without --mode. The --for words, the name's length
    // and how the options fit the product's kind are the service's to judge.
    std::optional<std::string> refusal() const;
    // The body, from values the checks passed.
    OfferCreateBody body() const;
    // "✓ Made the offer <name>, with no codes yet."
    std::string done() const;
};

// The body of new codes: a batch of one-time codes, or a custom code.
struct OfferGenerateBody {
    std::optional<std::string> code;
    std::int64_t count = 0;
    std::optional<std::string> expires; // YYYY-MM-DD
    std::optional<bool> sandbox;        // only ever true

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"code", &OfferGenerateBody::code},
            Field{"count", &OfferGenerateBody::count},
            Field{"expires", &OfferGenerateBody::expires},
            Field{"sandbox", &OfferGenerateBody::sandbox},
        };
    }
    Body encode() const { return encodeFields(*this); }
};

// New codes as typed on the command line (after the offer's own options).
struct OfferGenerate {
    std::int64_t count = 0;
    std::optional<std::string> code;
    std::optional<std::string> expires;
    bool sandbox = false;
    bool wait = false;
    std::optional<std::string> file;

    // The first of the checks that fails, in order: --expires as a day, then with --code its
    // form and no batch-only option, without it --wait and --file together.
    std::optional<std::string> refusal(Clock::Moment now) const;
    // The body, from values the checks passed; the day of --expires read against `now`.
    OfferGenerateBody body(Clock::Moment now) const;
};

namespace OfferCodeRules {
// Whether the whole text is 1 to 64 ASCII letters and digits.
bool isCustomCode(std::string_view code);
// The refusal of a custom code that doesn't have that form.
inline constexpr std::string_view customCodeRefusal = "A custom code is letters and digits, up to 64.";
// The refusal of what `offer-codes deactivate` was told to turn off: a batch and a code at once,
// else a custom code that doesn't have its form.
std::optional<std::string> deactivateRefusal(const std::optional<std::string>& batch,
                                             const std::optional<std::string>& code);
} // namespace OfferCodeRules

} // namespace morvu
