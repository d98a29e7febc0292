#pragma once
// The app's TestFlight test information: what Beta App Review is told, what testers read in each
// language, and what Beta App Review still needs. Only read.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"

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

    static BetaReview decode(const Json& j);
};

// The test information of one language. The addresses stay the text the service sent.
struct BetaLanguage {
    std::string locale;
    std::optional<std::string> description;
    std::optional<std::string> feedbackEmail;
    std::optional<std::string> marketingUrl;
    std::optional<std::string> privacyPolicyUrl;

    static BetaLanguage decode(const Json& j);
};

struct TestInfo {
    std::optional<BetaReview> review; // absent before the app's first build
    std::vector<BetaLanguage> localizations;
    std::vector<std::string> missing; // keys such as description, feedbackEmail, contact

    static TestInfo decode(const Json& j);
};

} // namespace morvu
