#include "MorvuCLI/Events/EventsShown.h"

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::EventsShown {
namespace {

// Every text of an event is shown on a line of its own (a row, a title, a label's value): a line
// break or a tab shows as a space, where the filter alone would run two words together.
void clean(std::string& text) { text = Unicode::onOneLine(text); }

void clean(std::optional<std::string>& text) {
    if (text) clean(*text);
}

} // namespace

StoreEvent shown(StoreEvent event) {
    clean(event.eventId);
    for (auto* text : {&event.name, &event.state, &event.badge, &event.deepLink, &event.purchaseRequirement,
                       &event.primaryLocale, &event.priority, &event.purpose})
        clean(*text);
    for (auto& schedule : event.schedules)
        for (auto& territory : schedule.territories) clean(territory);
    return event;
}

EventList shown(EventList list) {
    for (auto& event : list.events) event = shown(std::move(event));
    return list;
}

EventDetails shown(EventDetails details) {
    details.event = shown(std::move(details.event));
    for (auto& language : details.localizations) {
        clean(language.locale);
        clean(language.name);
        clean(language.shortDescription);
        clean(language.longDescription);
        for (auto* media : {&language.card, &language.details})
            if (*media) clean((*media)->state);
    }
    for (auto& word : details.missing) clean(word);
    return details;
}

} // namespace morvu::EventsShown
