#pragma once
// The service's answers about an app's in-app events. Only read.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu {

// The event's dates for one group of countries.
struct EventSchedule {
    std::vector<std::string> territories;
    std::optional<Moment> publishStart; // when the App Store starts promoting it
    std::optional<Moment> eventStart;
    std::optional<Moment> eventEnd;

    static EventSchedule decode(const Json& j);
};

// One in-app event as App Store Connect reports it.
struct StoreEvent {
    std::string eventId;
    std::optional<std::string> name;
    std::optional<std::string> state;
    std::optional<std::string> badge; // a service value, see EventNames
    std::optional<std::string> deepLink;
    std::optional<std::string> purchaseRequirement;
    std::optional<std::string> primaryLocale;
    std::optional<std::string> priority; // high or normal
    std::optional<std::string> purpose;  // a service value, see EventNames
    std::vector<EventSchedule> schedules; // in the service's order
    WhenTrue editable;
    WhenTrue inReview;
    WhenTrue approved;
    WhenTrue published;
    WhenTrue deletable;

    static StoreEvent decode(const Json& j);
    // The first schedule stands for the event wherever one set of dates is wanted.
    const EventSchedule* schedule() const { return schedules.empty() ? nullptr : &schedules.front(); }
    // How the event is named to people: its name, else its ID.
    const std::string& label() const { return name ? *name : eventId; }
};

struct EventList {
    std::vector<StoreEvent> events;

    static EventList decode(const Json& j);
};

// The card or details-page asset of one language.
struct EventMedia {
    std::string assetId;
    WhenTrue video; // else an image
    std::optional<std::string> state;

    static EventMedia decode(const Json& j);
};

struct EventLanguage {
    std::string locale;
    std::optional<std::string> name;
    std::optional<std::string> shortDescription;
    std::optional<std::string> longDescription;
    std::optional<EventMedia> card;
    std::optional<EventMedia> details;

    static EventLanguage decode(const Json& j);
};

// One event with its languages and what App Review still needs.
struct EventDetails {
    StoreEvent event;
    std::vector<EventLanguage> localizations;
    std::vector<std::string> missing;

    static EventDetails decode(const Json& j);
};

// The service's plan for placing one card or details-page file.
struct EventMediaPlan {
    // Present when the file's bytes must still go to Apple.
    struct Upload {
        std::string assetId;
        std::vector<UploadPart> parts;

        static Upload decode(const Json& j);
    };

    std::optional<std::string> assetId;
    std::optional<Upload> upload;
    std::vector<std::string> locales; // empty: the asset is already where it should be

    static EventMediaPlan decode(const Json& j);
};

} // namespace morvu
