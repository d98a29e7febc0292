#pragma once
// The service's answers about an app's in-app events. Only read.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/UploadPart.h"

namespace morvu {

// The event's dates for one group of countries.
struct EventSchedule {
    std::vector<std::string> territories;
    std::optional<Moment> publishStart; // when the App Store starts promoting it
    std::optional<Moment> eventStart;
    std::optional<Moment> eventEnd;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"territories", &EventSchedule::territories},
            Field{"publishStart", &EventSchedule::publishStart},
            Field{"eventStart", &EventSchedule::eventStart},
            Field{"eventEnd", &EventSchedule::eventEnd},
        };
    }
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

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"eventId", &StoreEvent::eventId},
            Field{"name", &StoreEvent::name},
            Field{"state", &StoreEvent::state},
            Field{"badge", &StoreEvent::badge},
            Field{"deepLink", &StoreEvent::deepLink},
            Field{"purchaseRequirement", &StoreEvent::purchaseRequirement},
            Field{"primaryLocale", &StoreEvent::primaryLocale},
            Field{"priority", &StoreEvent::priority},
            Field{"purpose", &StoreEvent::purpose},
            Field{"schedules", &StoreEvent::schedules},
            Field{"editable", &StoreEvent::editable},
            Field{"inReview", &StoreEvent::inReview},
            Field{"approved", &StoreEvent::approved},
            Field{"published", &StoreEvent::published},
            Field{"deletable", &StoreEvent::deletable},
        };
    }
    // The first schedule stands for the event wherever one set of dates is wanted.
    const EventSchedule* schedule() const { return schedules.empty() ? nullptr : &schedules.front(); }
    // Whether the event has a name to go by: an empty one names nothing a command could reach.
    bool named() const { return name && !name->empty(); }
    // How the event is named to people and in the commands they're told to run: its name, else
    // its ID.
    const std::string& label() const { return named() ? *name : eventId; }
};

struct EventList {
    std::vector<StoreEvent> events;

    static constexpr auto wireFields() { return std::tuple{Field{"events", &EventList::events}}; }
};

// The card or details-page asset of one language.
struct EventMedia {
    std::string assetId;
    WhenTrue video; // else an image
    std::optional<std::string> state;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"assetId", &EventMedia::assetId},
            Field{"video", &EventMedia::video},
            Field{"state", &EventMedia::state},
        };
    }
};

struct EventLanguage {
    std::string locale;
    std::optional<std::string> name;
    std::optional<std::string> shortDescription;
    std::optional<std::string> longDescription;
    std::optional<EventMedia> card;
    std::optional<EventMedia> details;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"locale", &EventLanguage::locale},
            Field{"name", &EventLanguage::name},
            Field{"shortDescription", &EventLanguage::shortDescription},
            Field{"longDescription", &EventLanguage::longDescription},
            Field{"card", &EventLanguage::card},
            Field{"details", &EventLanguage::details},
        };
    }
};

// One event with its languages and what App Review still needs.
struct EventDetails {
    StoreEvent event;
    std::vector<EventLanguage> localizations;
    std::vector<std::string> missing;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"event", &EventDetails::event},
            Field{"localizations", &EventDetails::localizations},
            Field{"missing", &EventDetails::missing},
        };
    }
};

// The service's plan for placing one card or details-page file.
struct EventMediaPlan {
    // Present when the file's bytes must still go to Apple.
    struct Upload {
        std::string assetId;
        std::vector<UploadPart> parts;

        static constexpr auto wireFields() {
            return std::tuple{
                Field{"assetId", &Upload::assetId},
                Field{"parts", &Upload::parts},
            };
        }
    };

    std::optional<std::string> assetId;
    std::optional<Upload> upload;
    std::vector<std::string> locales; // empty: the asset is already where it should be

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"assetId", &EventMediaPlan::assetId},
            Field{"upload", &EventMediaPlan::upload},
            Field{"locales", &EventMediaPlan::locales},
        };
    }
};

} // namespace morvu
