/*
 * Defines the events option groups and the checks that run while the command line is read. Options
 * are declared straight into EventSettings fields, and validation callbacks then turn or refuse
 * them: the region list is parsed into settings.regions, then the time zone is checked, then the
 * settings' own refusal and the range of each moment. Time zones are always checked and built
 * through a throwaway EventSettings that holds only the zone, so `--time-zone` reads the same in
 * every command. Errors from the service layer are rethrown as CLI::ValidationError so the parser
 * reports them like any bad option.
 */
#include "morvu/Commands/Events/EventOptions.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Events/EventNames.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Regions.h"
#include "morvu/Frame/Command.h"

namespace morvu::commands::events {
namespace {

std::string badgeHelp() {
    std::string words;
    // The separator goes before every word but the first, so badges a and b read "a, b".
    for (auto word : EventNames::badges) words += (words.empty() ? "" : ", ") + std::string(word);
    return "The label above its title: " + words + ".";
}

std::string purposeHelp() {
    std::string words;
    // Purposes are pairs; only the word the user types goes into the help, not its value.
    for (auto [word, value] : EventNames::purposes) words += (words.empty() ? "" : ", ") + std::string(word);
    return "Who it's for, which the App Store shows it to: " + words + ". Everyone to start with.";
}

} // namespace

namespace event_moments {

// A time that reads as a moment the wire's form can't name (before the year 1 or after 9999 in
// UTC) is refused as the parser refuses a time it can't read.
void refuseUnsendable(const char* option, const std::optional<std::string>& typed, const std::optional<Moment>& moment) {
    // Nothing to refuse when the option wasn't typed, gave no moment, or gave one inside the
    // sendable range.
    if (!typed || !moment || IsoDate::fits(*moment)) return;
    // A moment below a default Moment is reported as too early; any other unfitting one as too
    // late.
    const bool early = *moment < Moment{};
    throw CLI::ValidationError(std::string(option) + " " + *typed + " is " +
                               (early ? "before 0001-01-01T00:00:00Z, the earliest" : "after 9999-12-31T23:59:59Z, the latest") +
                               " moment morvu can send.");
}

} // namespace event_moments

void addTimeZone(CLI::App& app, std::optional<std::string>& into) {
    app.add_option("--time-zone", into,
                   "The time zone of the times: Europe/Stockholm, America/New_York, CET, PST or UTC. Your Mac's to "
                   "start with.")
        ->option_text("<time-zone>");
    // The callback captures `into` by reference, so the string it names must outlive parsing; here
    // it is always a member of an option group.
    addValidation(app, [&into] {
        EventSettings named;
        named.timeZone = into;
        if (auto refusal = named.zoneRefusal()) throw CLI::ValidationError(*refusal);
    });
}

void addSegmentCheck(CLI::App& app, const std::string* reference, const std::string* language) {
    addValidation(app, [reference, language] {
        try {
            // Only a reference without "/" must be a segment; one with "/" passes, and the
            // language, when given, is always checked.
            if (reference && reference->find('/') == std::string::npos) Client::segment(*reference);
            if (language) Client::segment(*language);
        } catch (const CLIError& error) {
            // Turns the service's own error into the parser's, so the message appears as a
            // command-line refusal.
            throw CLI::ValidationError(error.description());
        }
    });
}

void TimeZoneOption::add(CLI::App& app) { addTimeZone(app, timeZone); }

// Builds the zone the same way as the check in addTimeZone, so a zone that passed parsing is the
// one used here.
std::unique_ptr<icu::TimeZone> TimeZoneOption::zone() const {
    EventSettings named;
    named.timeZone = timeZone;
    return named.zone();
}

void EventOptions::add(CLI::App& app) {
    app.add_option("--badge", settings.badge, badgeHelp())->option_text("<badge>");
    app.add_option("--deep-link", settings.deepLink,
                   "Where Open takes users in the app: a universal link (recommended) or the app's own URL.")
        ->option_text("<deep-link>");
    app.add_option("--purpose", settings.purpose, purposeHelp())->option_text("<purpose>");
    app.add_option("--priority", settings.priority, "high puts it before normal events on the app's page. Normal to start with.")
        ->option_text("<priority>");
    app.add_option("--primary-language", settings.primaryLanguage,
                   "Its primary language, what users whose language it hasn't see: en-US.")
        ->option_text("<primary-language>");
    app.add_option("--starts", settings.starts, "When it starts: 2026-11-20 16:00, or 2026-11-20 4pm.")->option_text("<starts>");
    app.add_option("--ends", settings.ends,
                   "When it ends, 15 minutes to 31 days after it starts: a time, or a day alone for its end.")
        ->option_text("<ends>");
    app.add_option("--promote-from", settings.promoteFrom,
                   "When the App Store starts showing it, up to 14 days before it starts. Its start to start with.")
        ->option_text("<promote-from>");
    app.add_option("--regions", regionsText,
                   "The countries it shows in, separated by commas: countries (se,no), eu, eur or Apple's regions "
                   "(europe). Every country to start with.")
        ->option_text("<regions>");
    // The list is read first, as the option is taken; then the zone, then the settings in order.
    addValidation(app, [this] {
        if (!regionsText) return;
        // An empty result means the list was refused; the message after "--regions: " is the same
        // fixed text whatever was wrong.
        settings.regions = StoreCountry::regions(*regionsText);
        if (!settings.regions) throw CLI::ValidationError("--regions: " + std::string(StoreCountry::regionsRefusal));
    });
    addTimeZone(app, settings.timeZone);
    addValidation(app, [this] {
        // The settings' own refusal comes first; the range checks then run in the order starts,
        // ends, promote-from, and the first failure is the one reported.
        if (auto refusal = settings.refusal()) throw CLI::ValidationError(*refusal);
        event_moments::refuseUnsendable("--starts", settings.starts, settings.start());
        event_moments::refuseUnsendable("--ends", settings.ends, settings.end());
        event_moments::refuseUnsendable("--promote-from", settings.promoteFrom, settings.promotion());
    });
}

} // namespace morvu::commands::events
