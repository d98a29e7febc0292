#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Events/EventNext.h"

namespace EventNextTests {

using morvu::Next;
using Commands = Next::Commands;
namespace NextFor = morvu::NextFor;

TEST(NextEvent, ByFlagsAndQuotedName) {
    morvu::StoreEvent e;
    e.eventId = "6450001";
    EXPECT_EQ(NextFor::event(e, 3), (Commands{{"view", "morvu events view 6450001 --app 3"}}));

    e.name = "Spring Sale";
    e.editable = e.inReview = e.published = e.deletable = true;
    EXPECT_EQ(NextFor::event(e, 3), (Commands{
                                     {"view", "morvu events view 'Spring Sale' --app 3"},
                                     {"submit", "morvu events submit 'Spring Sale' --app 3"},
                                     {"cancel", "morvu events cancel 'Spring Sale' --app 3"},
                                     {"reschedule", "morvu events set 'Spring Sale' --ends <time> --app 3"},
                                     {"delete", "morvu events delete 'Spring Sale' --app 3"},
                                 }));
    e.published = false;
    e.approved = true;
    EXPECT_EQ(NextFor::event(e, 3).count("reschedule"), 1u);
    // a quote in a name cannot end the word early
    e.name = "Koala's Day";
    EXPECT_EQ(NextFor::event(e, 3).at("view"), "morvu events view 'Koala'\\''s Day' --app 3");
}

TEST(NextEvent, DetailsAndNeeds) {
    morvu::EventDetails d;
    d.event.eventId = "6450001";
    d.event.name = "Spring Sale";
    d.missing = {"schedule", "deeplink", "details", "unknown"};
    EXPECT_EQ(NextFor::needs(d), (std::vector<Next::Need>{
                                  {"schedule", "its dates", "events set 'Spring Sale' --starts <time> --ends <time>"},
                                  {"deepLink", "a deep link", "events set 'Spring Sale' --deep-link <url>"},
                                  {"details", "its details page", "events details 'Spring Sale' <file>"},
                              }));
    EXPECT_EQ(NextFor::eventDetails(d, 3).size(), 3u);

    d.missing.clear();
    d.event.editable = true;
    d.event.deletable = true;
    EXPECT_EQ(NextFor::eventDetails(d, 3), (Commands{{"submit", "morvu events submit 'Spring Sale' --app 3"}}));
    d.event.editable = false;
    EXPECT_EQ(NextFor::eventDetails(d, 3), NextFor::event(d.event, 3));
}

// A name the parser would take for an option goes after "--", in the commands and the needs alike.
TEST(NextEvent, ANameStartingWithADash) {
    morvu::EventDetails d;
    d.event.eventId = "6450001";
    d.event.name = "-x";
    d.event.approved = d.event.deletable = true;
    EXPECT_EQ(NextFor::event(d.event, 3), (Commands{
                                               {"view", "morvu events view --app 3 -- -x"},
                                               {"reschedule", "morvu events set --ends <time> --app 3 -- -x"},
                                               {"delete", "morvu events delete --app 3 -- -x"},
                                           }));
    d.missing = {"badge", "card"};
    EXPECT_EQ(NextFor::needs(d), (std::vector<Next::Need>{
                                     {"badge", "a badge", "events set --badge <badge> -- -x"},
                                     {"card", "its card", "events card -- -x <file>"},
                                 }));
    EXPECT_EQ(NextFor::eventDetails(d, 3).at("card"), "morvu events card --app 3 -- -x <file>");
}

// A name with "/" is found by the lookup over the app's events (trimmed of blanks and tabs, any
// letter case, the first listed wins): the commands name the event by it only when that lookup
// over the events at hand leads back to this very event; else by its ID.
TEST(NextEvent, ANameWithASlashGoesByItsIdUnlessTheLookupLeadsBackToIt) {
    auto event = [](std::string id, std::string name) {
        morvu::StoreEvent e;
        e.eventId = std::move(id);
        e.name = std::move(name);
        return e;
    };
    const std::vector<morvu::StoreEvent> listed{
        event("1", "Sale/One"),          event("2", "SALE/ONE"),     event("3", "  Spring/Summer\t"),
        event("4", " Autumn/Fall "),     event("5", "Winter Sale"),  event("6", "Winter Sale"),
        event("7", std::string("N\0/x", 4)), event("8", "Only/One"),
    };
    struct Case {
        std::size_t index;
        std::string word;
    };
    for (const auto& c : std::vector<Case>{
             {0, "Sale/One"},  // the first listed with that name
             {1, "2"},         // "SALE/ONE" finds the first
             {2, "3"},         // typed with its blanks, it matches no stored name trimmed
             {3, "4"},
             {4, "Winter Sale"}, // without "/" the service reads the name as it stands
             {5, "Winter Sale"},
             {6, "7"},         // no shell word holds a NUL
             {7, "Only/One"},
         }) {
        EXPECT_EQ(NextFor::eventWord(listed[c.index], &listed), c.word) << listed[c.index].label();
    }
    // With no list at hand, a name with "/" can't be checked: by its ID; one without stays.
    EXPECT_EQ(NextFor::eventWord(listed[7]), "8");
    EXPECT_EQ(NextFor::eventWord(listed[4]), "Winter Sale");
    // An event missing from the list at hand doesn't lead back either.
    const std::vector<morvu::StoreEvent> others{listed[0]};
    EXPECT_EQ(NextFor::eventWord(listed[7], &others), "8");

    // Every command and need of the event goes by the same word.
    EXPECT_EQ(NextFor::event(listed[1], 3, &listed), (Commands{{"view", "morvu events view 2 --app 3"}}));
    EXPECT_EQ(NextFor::event(listed[0], 3, &listed), (Commands{{"view", "morvu events view Sale/One --app 3"}}));
    morvu::EventDetails d;
    d.event = listed[2];
    d.event.editable = true;
    d.missing = {"card"};
    EXPECT_EQ(NextFor::eventDetails(d, 3, &listed), (Commands{{"card", "morvu events card 3 <file> --app 3"}}));
    d.missing.clear();
    EXPECT_EQ(NextFor::eventDetails(d, 3, &listed), (Commands{{"submit", "morvu events submit 3 --app 3"}}));
}

} // namespace EventNextTests
