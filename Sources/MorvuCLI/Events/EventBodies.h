#pragma once
// The small bodies of the events changes, and the done line of a language's texts, which both
// `events localize` and `events create` print.
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

namespace morvu::EventBodies {

// One language's texts: {"name", "shortDescription", "longDescription"}, each only when given.
struct LanguageTexts {
    std::optional<std::string> name;
    std::optional<std::string> shortDescription;
    std::optional<std::string> longDescription;

    bool any() const { return name || shortDescription || longDescription; }
    Body body() const;
    // "✓ Set Winter Climb's name in sv: Vinterklättring." for a name alone; else the texts given
    // as a list: "✓ Set Sprints' name, short description and long description in sv."
    std::string done(std::string_view event, std::string_view language) const;
};

// App Review's submission of an event: {"platform"} and, when going with the version,
// "withVersion": true.
Body reviewSubmission(std::string_view platform, bool withVersion);

} // namespace morvu::EventBodies
