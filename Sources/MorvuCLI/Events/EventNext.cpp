#include "MorvuCLI/Events/EventNext.h"

#include "MorvuCLI/Format/Format.h"

namespace morvu::NextFor {

namespace {

// How suggested commands name an event: its name, else its ID, quoted for the shell.
std::string eventWord(const StoreEvent& event) { return Format::shellWord(event.label()); }

} // namespace

std::vector<Next::Need> needs(const EventDetails& details) {
    const std::string r = eventWord(details.event);
    return Next::matched(details.missing,
                   {
                       {"schedule", {"schedule", "its dates", "events set " + r + " --starts <time> --ends <time>"}},
                       {"badge", {"badge", "a badge", "events set " + r + " --badge <badge>"}},
                       {"deeplink", {"deepLink", "a deep link", "events set " + r + " --deep-link <url>"}},
                       {"localization",
                        {"localize", "a language",
                         "events localize " + r +
                             " --language en-US --display-name <name> --short-description <text> --long-description <text>"}},
                       {"card", {"card", "its card", "events card " + r + " <file>"}},
                       {"details", {"details", "its details page", "events details " + r + " <file>"}},
                   });
}

Next::Commands event(const StoreEvent& event, std::int64_t app) {
    const std::string r = eventWord(event);
    Next::Commands map{{"view", Next::command("events view " + r, app)}};
    if (event.editable) map["submit"] = Next::command("events submit " + r, app);
    if (event.inReview) map["cancel"] = Next::command("events cancel " + r, app);
    if (event.approved || event.published) map["reschedule"] = Next::command("events set " + r + " --ends <time>", app);
    if (event.deletable) map["delete"] = Next::command("events delete " + r, app);
    return map;
}

Next::Commands eventDetails(const EventDetails& details, std::int64_t app) {
    if (!details.missing.empty()) return Next::commandsFor(needs(details), app);
    if (details.event.editable) return {{"submit", Next::command("events submit " + eventWord(details.event), app)}};
    return event(details.event, app);
}

} // namespace morvu::NextFor
