#pragma once
// Moments and times of day as the tests of dates write them.
#include <memory>
#include <string>
#include <string_view>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Json.h"

namespace morvu::test {

// The moment an ISO 8601 text names ("2025-03-05T23:42:00Z"); a text that names none stops the test.
inline Moment at(std::string_view iso) { return IsoDate::parse(iso).value(); }

// A time of day as ICU writes it in English, with a narrow no-break space before AM or PM:
// am("9:05"), pm("3:42").
inline std::string am(const std::string& clock) { return clock + "\u202FAM"; }
inline std::string pm(const std::string& clock) { return clock + "\u202FPM"; }

// The ICU time zone of that ID ("America/Los_Angeles").
inline std::unique_ptr<icu::TimeZone> zone(const char* id) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(id));
}

} // namespace morvu::test
