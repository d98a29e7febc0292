#pragma once
// The app's TestFlight test information: what Beta App Review is told, what testers read in each
// language, and what Beta App Review still needs. The answer is only read; the lines that say a
// change to it went through are TestFlightText's, included here for the commands that change it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/TestFlight/BuildText.h"

namespace morvu {

// What Beta App Review is told. The answer never carries the demo account's password.
struct BetaReview {
    std::optional<std::string> contactFirstName;
    std::optional<std::string> contactLastName;
    std::optional<std::string> contactPhone;
    std::optional<std::string> contactEmail;
    std::optional<std::string> demoAccountName;
    WhenTrue demoAccountRequired;
    std::optional<std::string> notes;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"contactFirstName", &BetaReview::contactFirstName},
            Field{"contactLastName", &BetaReview::contactLastName},
            Field{"contactPhone", &BetaReview::contactPhone},
            Field{"contactEmail", &BetaReview::contactEmail},
            Field{"demoAccountName", &BetaReview::demoAccountName},
            Field{"demoAccountRequired", &BetaReview::demoAccountRequired},
            Field{"notes", &BetaReview::notes},
        };
    }
};

// The test information of one language. The addresses stay the text the service sent.
struct BetaLanguage {
    std::string locale;
    std::optional<std::string> description;
    std::optional<std::string> feedbackEmail;
    std::optional<std::string> marketingUrl;
    std::optional<std::string> privacyPolicyUrl;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"locale", &BetaLanguage::locale},
            Field{"description", &BetaLanguage::description},
            Field{"feedbackEmail", &BetaLanguage::feedbackEmail},
            Field{"marketingUrl", &BetaLanguage::marketingUrl},
            Field{"privacyPolicyUrl", &BetaLanguage::privacyPolicyUrl},
        };
    }
};

struct TestInfo {
    std::optional<BetaReview> review; // absent before the app's first build
    std::vector<BetaLanguage> localizations;
    std::vector<std::string> missing; // keys such as description, feedbackEmail, contact

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"review", &TestInfo::review},
            Field{"localizations", &TestInfo::localizations},
            Field{"missing", &TestInfo::missing},
        };
    }
};

} // namespace morvu
