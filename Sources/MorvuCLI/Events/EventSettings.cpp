/*
 * Checks and translates the options of the events create and set commands. refusal tests each
 * given option against EventNames, isEventLink and EventTime::parse, and returns the message for
 * the first failure. body and changes then turn the same options into the service's fields and
 * into labelled lines for people. Times are read again on each call of start, end or promotion, in
 * a zone that zone() builds anew from --time-zone or the user's own. Every reading therefore
 * agrees while the options stay the same.
 */
#include "MorvuCLI/Events/EventSettings.h"

#include "MorvuCLI/Events/EventNames.h"
#include "MorvuCLI/Events/EventTime.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Format/ZonedMoments.h"
#include "MorvuCLI/Store/Regions.h"

namespace morvu {
namespace {

// ASCII only and independent of the locale; it checks the two digits of a %-escape.
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Joins with ", ": {"high", "normal"} gives "high, normal", and no words give an empty string.
std::string joinedWords(auto words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : ", ") + std::string(word);
    return out;
}

// Only the words users type, as refusals list them: everyone, new-users, active-users,
// lapsed-users.
std::string purposeWords() {
    std::vector<std::string_view> words;
    for (auto [word, value] : EventNames::purposes) words.push_back(word);
    return joinedWords(words);
}

} // namespace

bool isEventLink(std::string_view text) {
    std::size_t colon = text.find(':');
    // The scheme must be non-empty and start with a letter, so "://example" and "example.com" (no
    // colon at all) are refused.
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '.' && c != '-') return false;
    }
    // What a URI may hold after its scheme: no blanks, controls or characters it must escape.
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (c >= 0x80) continue; // an address in any script is still an address
        if (!isAlpha(static_cast<char>(c)) && !(c >= '0' && c <= '9') && allowed.find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

// An unknown --time-zone quietly falls back to the user's zone here; zoneRefusal is the call that
// reports it.
std::unique_ptr<icu::TimeZone> EventSettings::zone() const {
    if (timeZone)
        if (auto named = EventTime::zone(*timeZone)) return named;
    return Icu::userZone();
}

std::optional<std::string> EventSettings::zoneRefusal() const {
    if (!timeZone || EventTime::zone(*timeZone)) return std::nullopt;
    return "--time-zone " + *timeZone + " isn't a time zone: Europe/Stockholm, America/New_York, CET or UTC.";
}

std::optional<Moment> EventSettings::start() const {
    if (!starts) return std::nullopt;
    return EventTime::parse(*starts, *zone(), false);
}

// Ends read a bare day as its last minute, so --ends 2026-11-20 is 23:59 of that day in zone().
std::optional<Moment> EventSettings::end() const {
    if (!ends) return std::nullopt;
    return EventTime::parse(*ends, *zone(), true);
}

std::optional<Moment> EventSettings::promotion() const {
    if (!promoteFrom) return std::nullopt;
    return EventTime::parse(*promoteFrom, *zone(), false);
}

std::optional<std::string> EventSettings::refusal() const {
    if (badge && !EventNames::badge(*badge)) return "--badge is " + joinedWords(EventNames::badges) + ".";
    if (purpose && !EventNames::purpose(*purpose)) return "--purpose is " + purposeWords() + ".";
    if (priority && !EventNames::priority(*priority)) return std::string("--priority is high or normal.");
    if (deepLink && !isEventLink(*deepLink))
        return std::string("--deep-link is a link: https://example.com/event, or the app's own (myapp://event).");
    // Each time refusal ends with the same rule text: "--starts tomorrow" becomes "--starts
    // tomorrow: a day and a time: …".
    const std::string tail = ": " + std::string(EventTime::rule) + ".";
    if (starts && !start()) return "--starts " + *starts + tail;
    if (ends && !end()) return "--ends " + *ends + tail;
    if (promoteFrom && !promotion()) return "--promote-from " + *promoteFrom + tail;
    // Equal moments are refused too. --starts 2026-11-20 with --ends 2026-11-20 passes, because
    // the start reads as 00:00 and the end as 23:59.
    auto from = start(), to = end();
    if (from && to && !(*to > *from)) return std::string("--ends is after --starts.");
    return std::nullopt;
}

// --time-zone is left out because on its own it only changes how the times are read.
bool EventSettings::givesAny() const {
    return badge || deepLink || purpose || priority || primaryLanguage || starts || ends || promoteFrom || regions;
}

Body EventSettings::body(const std::optional<std::string>& name) const {
    Body body = Body::object();
    if (name) body["name"] = *name;
    // A badge, purpose or priority with no service value is left out rather than sent as typed.
    // The keys are the service's: the language goes as primaryLocale and the promotion as
    // publishStart.
    if (badge)
        if (auto value = EventNames::badge(*badge)) body["badge"] = *value;
    if (deepLink) body["deepLink"] = *deepLink;
    if (purpose)
        if (auto value = EventNames::purpose(*purpose)) body["purpose"] = *value;
    if (priority)
        if (auto value = EventNames::priority(*priority)) body["priority"] = *value;
    if (primaryLanguage) body["primaryLocale"] = *primaryLanguage;
    if (auto moment = promotion()) body["publishStart"] = IsoDate::format(*moment);
    if (auto moment = start()) body["eventStart"] = IsoDate::format(*moment);
    if (auto moment = end()) body["eventEnd"] = IsoDate::format(*moment);
    if (regions) body["regions"] = *regions;
    return body;
}

std::vector<Format::EventChange> EventSettings::changes(const std::optional<std::string>& name, Moment now) const {
    std::vector<Format::EventChange> out;
    // The zone is built once and shared by every line. The lambda is only called with moments that
    // are present.
    const auto shownZone = zone();
    auto moment = [&](const std::optional<Moment>& when) { return Format::momentIn(*when, *shownZone, now); };
    if (name) out.push_back({"reference name", *name});
    if (badge)
        if (auto value = EventNames::badge(*badge)) out.push_back({"badge", EventNames::badgeWords(*value)});
    if (deepLink) out.push_back({"deep link", *deepLink});
    if (purpose)
        if (auto value = EventNames::purpose(*purpose)) out.push_back({"audience", EventNames::purposeWords(*value)});
    if (priority)
        if (auto value = EventNames::priority(*priority)) out.push_back({"priority", *value});
    if (primaryLanguage) out.push_back({"primary language", *primaryLanguage});
    if (auto when = start()) out.push_back({"start", moment(when)});
    if (auto when = end()) out.push_back({"end", moment(when)});
    // Unlike in the body, the promotion's start comes after the event's dates here.
    if (auto when = promotion()) out.push_back({"promotion's start", moment(when)});
    if (regions) out.push_back({"countries", StoreCountry::said(*regions)});
    return out;
}

} // namespace morvu
