#pragma once
// An introductory offer to make, from the options as typed: the checks that refuse it before
// anything is sent (the first failing one wins), the request body, and the one line that says
// what it makes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Service/ChangeDetails.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu {

// The options of an offer as typed.
struct IntroOfferTyped {
    std::string productId;
    std::string mode;
    std::optional<std::string> duration;
    std::int64_t periods = 1;
    std::optional<std::string> price; // a price (0.99) or a discount (-25%)
    std::optional<std::string> country;
    std::string from = "soonest";
    std::optional<std::string> until;
    bool overridesTyped = false;          // any --override or --keep value at all
    std::vector<PriceOverride> overrides; // the entries of --override and --keep that read
};

// The offer as the service takes it.
struct IntroOfferTerms {
    std::string mode;                    // freetrial, payasyougo or payupfront
    std::optional<std::string> duration; // threedays … oneyear
    std::int64_t periods = 1;
    std::optional<Decimal> price;
    std::optional<Decimal> discount; // whole percent off, positive
    std::optional<std::string> territory;
    std::string startDate;
    std::optional<std::string> endDate;
    std::optional<std::vector<std::string>> countries;
    std::vector<PriceOverride> overrides; // left out of the body when empty

    Body body() const;
};

namespace IntroOfferCreate {

// The first refusal of the typed options, as the sentence the parser prints; nothing when they
// make an offer. Days are read at `now`.
std::optional<std::string> refusal(const IntroOfferTyped& typed, Clock::Moment now = Clock::now());

// The terms of options that `refusal` let through, with the regions read from --regions and the
// overrides to send (none for a free trial).
IntroOfferTerms terms(const IntroOfferTyped& typed, const std::optional<std::vector<std::string>>& regions,
                      std::vector<PriceOverride> overrides, Clock::Moment now = Clock::now());

// "Pay as you go, $0.99 a month for 3 months, on pro.monthly from Mar 5, in SE and NO." with a
// line feed after it when there are no details or they say nothing of offers ending, so that an
// empty line follows. `details` are a dry run's.
std::string summary(const IntroOfferTerms& terms, std::string_view productId, const std::optional<JobDetails>& details,
                    Clock::Moment now = Clock::now());

} // namespace IntroOfferCreate

} // namespace morvu
