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
#include "MorvuCLI/Versions/ReviewDetail.h"

namespace morvu {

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
    std::optional<ReviewDetail> review; // what Beta App Review is told; absent before the app's first build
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
