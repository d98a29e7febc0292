#pragma once
// What App Review is told about a version, and Beta App Review about the app's TestFlight
// builds, as the service sends it: the same seven fields for both. The answer never carries
// the demo account's password.
#include <optional>
#include <string>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

struct ReviewDetail {
    std::optional<std::string> contactFirstName;
    std::optional<std::string> contactLastName;
    std::optional<std::string> contactPhone;
    std::optional<std::string> contactEmail;
    std::optional<std::string> demoAccountName;
    WhenTrue demoAccountRequired;
    std::optional<std::string> notes;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"contactFirstName", &ReviewDetail::contactFirstName},
            Field{"contactLastName", &ReviewDetail::contactLastName},
            Field{"contactPhone", &ReviewDetail::contactPhone},
            Field{"contactEmail", &ReviewDetail::contactEmail},
            Field{"demoAccountName", &ReviewDetail::demoAccountName},
            Field{"demoAccountRequired", &ReviewDetail::demoAccountRequired},
            Field{"notes", &ReviewDetail::notes},
        };
    }
};

} // namespace morvu
