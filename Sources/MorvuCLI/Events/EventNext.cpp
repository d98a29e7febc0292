/*
 * Builds the follow-up commands shown after an events command. eventWord picks the word that names
 * the event in them. needs turns the event's missing list into commands that supply each lack, and
 * event offers one command for each action the event's state flags allow. eventDetails chooses
 * among these: the lacks first, then submit alone for an editable event, then the event's own
 * actions. eventWord returns a reference into the event, so the event must outlive the word.
 */
#include "MorvuCLI/Events/EventNext.h"

#include "MorvuCLI/Events/EventLookup.h"

namespace morvu::NextFor {

// Suggested commands name an event by its own name, else (without one, with an empty one, with
// one no shell word can hold, or with one the lookup takes to another event or to none) its ID.
const std::string& eventWord(const StoreEvent& event, const std::vector<StoreEvent>* listed) {
    // For an unnamed event label() is already its ID, so every path below returns the ID for it.
    const std::string& name = event.label();
    if (!Next::canName(name)) return event.eventId;
    if (name.find('/') == std::string::npos) return name;
    // With no list at hand, found stays null and the ID is used. A hit counts only when it is this
    // very event: if two events share the name "Fall/Winter" and this one is listed second, the
    // lookup finds the first, so the ID is returned.
    const StoreEvent* found = listed ? Events::named(name, *listed) : nullptr;
    return found && found->eventId == event.eventId ? name : event.eventId;
}

std::vector<Next::Need> needs(const EventDetails& details, const std::vector<StoreEvent>* listed) {
    const std::string& r = eventWord(details.event, listed);
    return Next::matched(
        details.missing,
        {
            {"schedule", {"schedule", "its dates", Next::words("events set", {r}, "--starts <time> --ends <time>")}},
            {"badge", {"badge", "a badge", Next::words("events set", {r}, "--badge <badge>")}},
            {"deeplink", {"deepLink", "a deep link", Next::words("events set", {r}, "--deep-link <url>")}},
            {"localization",
             {"localize", "a language",
              Next::words("events localize", {r},
                          "--language en-US --display-name <name> --short-description <text> --long-description <text>")}},
            {"card", {"card", "its card", Next::words("events card", {r, Next::blank("<file>")})}},
            {"details", {"details", "its details page", Next::words("events details", {r, Next::blank("<file>")})}},
        });
}

Next::Commands event(const StoreEvent& event, std::int64_t app, const std::vector<StoreEvent>* listed) {
    const std::string& r = eventWord(event, listed);
    // view is always offered, and each other key is added only when its flag is set. An event that
    // is only in review gets view and cancel.
    Next::Commands map{{"view", Next::command(Next::words("events view", {r}), app)}};
    if (event.editable) map["submit"] = Next::command(Next::words("events submit", {r}), app);
    if (event.inReview) map["cancel"] = Next::command(Next::words("events cancel", {r}), app);
    // Rescheduling offers only a new end, as --ends.
    if (event.approved || event.published)
        map["reschedule"] = Next::command(Next::words("events set", {r}, "--ends <time>"), app);
    if (event.deletable) map["delete"] = Next::command(Next::words("events delete", {r}), app);
    return map;
}

Next::Commands eventDetails(const EventDetails& details, std::int64_t app, const std::vector<StoreEvent>* listed) {
    // While the missing list is non-empty, only the commands that supply the lacks are offered,
    // even for an editable event.
    if (!details.missing.empty()) return Next::commandsFor(needs(details, listed), app);
    if (details.event.editable)
        return {{"submit", Next::command(Next::words("events submit", {eventWord(details.event, listed)}), app)}};
    return event(details.event, app, listed);
}

} // namespace morvu::NextFor
