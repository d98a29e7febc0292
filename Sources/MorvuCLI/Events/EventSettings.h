#pragma once
// What `events create` and `events set` may say of an event: badge, deep link, audience,
// priority, primary language, dates, promotion start, countries, and the time zone the dates are
// read in. Their checks, with the refusals users read, and the body that carries them to the
// service. Only what was given goes into the body: nothing is defaulted or cleared.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Events/EventsText.h"

namespace morvu {

struct EventSettings {
    std::optional<std::string> badge;
    std::optional<std::string> deepLink;
    std::optional<std::string> purpose;
    std::optional<std::string> priority;
    std::optional<std::string> primaryLanguage;
    std::optional<std::string> starts;
    std::optional<std::string> ends;
    std::optional<std::string> promoteFrom;
    std::optional<std::vector<std::string>> regions; // as StoreCountry::regions read them
    std::optional<std::string> timeZone;             // as typed

    // The zone of --time-zone, or the user's own when it was left out (or names none, which
    // `zoneRefusal` has refused already).
    std::unique_ptr<icu::TimeZone> zone() const;
    // "--time-zone <name> isn't a time zone: …" when --time-zone names no zone.
    std::optional<std::string> zoneRefusal() const;

    // The first refusal of the options, checked in this order: badge, purpose, priority, deep
    // link, the three times (starts, ends, promote-from), then an end not after the start.
    std::optional<std::string> refusal() const;

    // Whether any option but --time-zone was given.
    bool givesAny() const;

    // The times read in `zone()`: nothing when absent or unreadable.
    std::optional<Moment> start() const;
    std::optional<Moment> end() const;
    std::optional<Moment> promotion() const;

    // The event's body: `name` when given, then each option given, moments in UTC.
    Body body(const std::optional<std::string>& name) const;

    // The changes a body with this name and these options makes, for people, in their fixed
    // order; moments shown in `zone()` against `now`.
    std::vector<Format::EventChange> changes(const std::optional<std::string>& name, Moment now) const;
};

// Whether a text is a link with a scheme: "https://example.com/event", "myapp://event",
// "myapp:event". Blanks, control characters and a broken %-escape make it none.
bool isEventLink(std::string_view text);

} // namespace morvu
