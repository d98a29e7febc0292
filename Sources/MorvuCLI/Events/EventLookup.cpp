/*
 * Resolves the event a user names to its service path. A reference without a slash goes straight
 * into the path. One with a slash is matched against the app's listed event names, ignoring case,
 * and the list is kept in the result.
 */
#include "MorvuCLI/Events/EventLookup.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <utility>

#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Events/EventsPaths.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Events {
namespace {

// Only spaces and tabs are trimmed; other whitespace stays part of the name.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // ICU's full case folding, so letters outside ASCII also match across case.
    return Icu::ustring(a).caseCompare(Icu::ustring(b), U_FOLD_CASE_DEFAULT) == 0;
}

} // namespace

const StoreEvent* named(std::string_view reference, const std::vector<StoreEvent>& listed) {
    // Events without a name are skipped. Only the listed name is trimmed, not the reference. The
    // first match wins when names repeat.
    for (const auto& event : listed)
        if (event.name && sameIgnoringCase(trimmed(*event.name), reference)) return &event;
    return nullptr;
}

Found find(std::string_view reference, const Client& client, std::int64_t appId) {
    // No request is made here: the service reads the segment as an ID or a reference name.
    if (reference.find('/') == std::string_view::npos) return {EventsPaths::event(appId, reference), std::nullopt};
    auto list = client.get<EventList>(EventsPaths::events(appId));
    // Braced initialisation runs in order, so the matched event's ID is read before the list it
    // points into is moved out.
    if (const StoreEvent* event = named(reference, list.value.events))
        return {EventsPaths::event(appId, event->eventId), std::move(list.value.events)};
    throw CLIError(CLIError::Kind::notFound,
                   "The app has no event named " + std::string(reference) + ": morvu events lists them.");
}

std::string path(std::string_view reference, const Client& client, std::int64_t appId) {
    return find(reference, client, appId).path;
}

} // namespace morvu::Events
