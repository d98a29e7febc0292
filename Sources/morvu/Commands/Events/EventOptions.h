#pragma once
// The option groups of the events family: `--time-zone`, which every events command that shows
// or takes times carries, and the event's settings that `events create` and `events set` share.
// Both are checked while the command line is read, so a refused command line reaches no service.
#include <memory>
#include <optional>
#include <string>

#include <unicode/timezone.h>

#include "MorvuCLI/Events/EventSettings.h"

namespace CLI {
class App;
}

namespace morvu::commands::events {

// `--time-zone`: the zone times are read and shown in; the user's own when left out.
struct TimeZoneOption {
    std::optional<std::string> timeZone;

    void add(CLI::App& app);
    std::unique_ptr<icu::TimeZone> zone() const;
};

// `--badge`, `--deep-link`, `--purpose`, `--priority`, `--primary-language`, `--starts`, `--ends`,
// `--promote-from`, `--regions` and `--time-zone`.
struct EventOptions {
    EventSettings settings;

    void add(CLI::App& app);

private:
    std::optional<std::string> regionsText;
};

// Declares `--time-zone` into `into`, refused while parsing when it names no zone.
void addTimeZone(CLI::App& app, std::optional<std::string>& into);

// Refuses, while parsing, an event reference or a language that can't stand as one segment of a
// request's path ("", "." or ".."), so nothing is sent for it. A reference with "/" is a name,
// looked up in the app's list, and passes.
void addSegmentCheck(CLI::App& app, const std::string* reference, const std::string* language = nullptr);

} // namespace morvu::commands::events
