/*
 * Renders in-app events as terminal text: a listing with one row per event, and a paged event card
 * made of facts, languages and a closing block, plus the state words and coloured dot that other
 * renderers reuse. Both entry points run the answer through EventsShown before drawing it. The
 * closing block builds its suggested commands from the uncleaned details, so a pasted command
 * still names the event. Rows are aligned through Columns and sections through TextLayout, with
 * moments worded in the given zone relative to `now`.
 */
#include "MorvuCLI/Events/EventsText.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "MorvuCLI/Events/EventNames.h"
#include "MorvuCLI/Events/EventNext.h"
#include "MorvuCLI/Events/EventTimes.h"
#include "MorvuCLI/Events/EventsShown.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Format/ZonedMoments.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::Format {
namespace {

using Lines = TextLayout::Lines;

// What became of a card or details-page file.
std::string media(const std::optional<EventMedia>& media) {
    // An absent card or page reads "none yet"; a present one is "a video" or "an image", followed
    // by what its state says, and a missing or unknown state leaves the kind alone.
    if (!media) return "none yet";
    const std::string kind = media->video ? "a video" : "an image";
    const std::string state = media->state.value_or("");
    if (state == "awaitingupload") return kind + ", its file never sent";
    if (state == "failed" || state == "rejected") return kind + " Apple couldn't use";
    if (state == "uploadcomplete" || state == "processing") return kind + ", Apple processing it";
    return kind;
}

std::string when(const StoreEvent& event, const icu::TimeZone& zone, Clock::Moment now) {
    const EventSchedule* first = event.schedule();
    if (!first) return "no dates yet";
    std::string text = eventDates(*first, zone, now);
    // Only the first schedule's dates are written out and the rest are counted: three schedules
    // give more = 2, and a second line "and dates of their own in 2 more groups of countries".
    if (auto more = static_cast<std::int64_t>(event.schedules.size()) - 1; more >= 1)
        text += "\nand dates of their own in " + number(more) + " " + (more == 1 ? "more group" : "more groups") +
                " of countries";
    return text;
}

Lines facts(const StoreEvent& event, const icu::TimeZone& zone, Clock::Moment now, TextStyle style) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (event.state) pairs.emplace_back("State", eventDot(event.state, style) + " " + eventState(*event.state));
    pairs.emplace_back("Badge", event.badge ? EventNames::badgeWords(*event.badge) : "none yet");
    pairs.emplace_back("When", when(event, zone, now));
    if (const EventSchedule* first = event.schedule()) {
        // The Promoted line appears only when both moments exist and promotion begins strictly
        // before the event, so equal or missing moments leave it out.
        if (first->publishStart && first->eventStart && *first->publishStart < *first->eventStart)
            pairs.emplace_back("Promoted", "from " + momentIn(*first->publishStart, zone, now));
        auto countries = static_cast<std::int64_t>(first->territories.size());
        pairs.emplace_back("Where", number(countries) + (countries == 1 ? " country" : " countries"));
    }
    std::string audience = event.purpose ? EventNames::purposeWords(*event.purpose) : "everyone";
    // Priority is compared as the service's raw word; any value other than "high" adds nothing.
    if (event.priority == "high") audience += ", high priority";
    pairs.emplace_back("For", audience);
    pairs.emplace_back("Opens", event.deepLink.value_or("no deep link yet"));
    return TextLayout::labelled(pairs, style);
}

Lines languages(const EventDetails& details, TextStyle style) {
    std::vector<const EventLanguage*> sorted;
    for (const auto& language : details.localizations) sorted.push_back(&language);
    // A stable sort by locale text keeps equal locales in the service's order, and every locale is
    // padded to the widest one so the names line up.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->locale < b->locale; });
    std::size_t width = 0;
    for (const auto* language : sorted) width = std::max(width, TextStyle::width(language->locale));

    std::vector<Lines> groups;
    for (const auto* language : sorted) {
        std::string head = TextLayout::pad(language->locale, width) + "  " + language->name.value_or("no name yet");
        // Marks the language whose locale equals the event's primaryLocale; an event without a
        // primary locale marks none.
        if (language->locale == details.event.primaryLocale) head += "  " + style.dim("primary");
        Lines group{head};
        if (language->shortDescription) group.push_back("  " + *language->shortDescription);
        if (language->longDescription) group.push_back("  " + *language->longDescription);
        group.push_back("  " + style.dim("Card") + "  " + media(language->card) + "   " + style.dim("Details page") + "  " +
                        media(language->details));
        groups.push_back(std::move(group));
    }
    // With no localizations the section still appears, reading "none yet", rather than vanishing.
    Lines lines = groups.empty() ? Lines{"none yet"} : TextLayout::joined(groups);
    return TextLayout::section("Languages", lines, style, TextLayout::EmptyLines::kept);
}

// The commands of the closing block name the event by its own text (quoted for the shell, so
// they still reach it when pasted), never by the text people are shown of it; by its ID when that
// text would not lead back to it (NextFor::eventWord).
Lines closing(const EventDetails& details, TextStyle style, const std::vector<StoreEvent>* listed) {
    // Missing requirements take precedence: each need becomes a dim label and a full morvu
    // command, and the submit hint is not shown.
    if (!details.missing.empty()) {
        std::vector<Columns::Row> rows;
        for (const auto& need : NextFor::needs(details, listed))
            rows.push_back({style.dim(need.label), "morvu " + need.words});
        return TextLayout::section("App Review still needs", Columns::lines(rows), style, TextLayout::EmptyLines::kept);
    }
    if (!details.event.editable) return {};
    const std::string submit = Next::words("events submit", {NextFor::eventWord(details.event, listed)});
    // When Next::canName refuses the built command line, the ready line stands alone rather than
    // suggest a command that may reach another event.
    if (!Next::canName(submit)) return {"Ready for App Review."};
    return {"Ready for App Review.", style.dim("Next: morvu " + submit)};
}

} // namespace

// Maps the service's run-together state words to spaced words; any other state, including unknown
// ones, is returned as sent.
std::string eventState(std::string_view state) {
    if (state == "readyforreview") return "ready for review";
    if (state == "waitingforreview") return "waiting for review";
    if (state == "inreview") return "in review";
    if (state == "published") return "on the App Store";
    return std::string(state);
}

std::string eventDot(const std::optional<std::string>& state, TextStyle style) {
    // No state becomes empty text and falls through to the dim hollow dot, as does any state not
    // listed.
    const std::string word = state.value_or("");
    if (word == "accepted" || word == "approved" || word == "published") return style.green("\u25CF");
    if (word == "readyforreview" || word == "waitingforreview" || word == "inreview") return style.amber("\u25CF");
    if (word == "rejected") return style.red("\u25CF");
    return style.dim("\u25CB");
}

Lines events(const EventList& given, const icu::TimeZone& zone, TextStyle style, Clock::Moment now) {
    const EventList list = EventsShown::shown(given);
    std::vector<Columns::Row> rows;
    for (const auto& event : list.events) {
        std::optional<std::string> days;
        // Days are worded only for an event with a first schedule; any other event shows a dim
        // placeholder.
        if (const EventSchedule* first = event.schedule()) days = eventDays(*first, zone, now);
        rows.push_back({eventDot(event.state, style) + " " + event.label(),
                        event.state ? eventState(*event.state) : "",
                        event.badge ? EventNames::badgeWords(*event.badge) : style.dim("\u2013"),
                        days ? *days : style.dim("no dates yet")});
    }
    return Columns::lines(rows);
}

Lines eventDetails(const EventDetails& details, const icu::TimeZone& zone, TextStyle style, Clock::Moment now,
                   const std::vector<StoreEvent>* listed) {
    // Facts and languages read the cleaned copy, while closing is handed the details as sent, so
    // the suggested commands name the event by its own text.
    const EventDetails shown = EventsShown::shown(details);
    const StoreEvent& event = shown.event;
    const std::string ids = event.named() ? event.eventId : "";
    return TextLayout::page(event.label(), ids,
                            {facts(event, zone, now, style), languages(shown, style), closing(details, style, listed)}, style);
}

std::string eventChange(std::string_view name, const std::vector<EventChange>& changes) {
    std::vector<std::string> parts;
    // The first change names the event in the possessive and later ones say "its": two changes
    // give "Set X's badge to … and its start to …".
    for (const auto& change : changes)
        parts.push_back((parts.empty() ? possessive(name) : std::string("its")) + " " + change.what + " to " + change.to);
    return "\u2713 Set " + list(parts, false) + ".";
}

} // namespace morvu::Format
