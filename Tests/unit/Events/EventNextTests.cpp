#include <gtest/gtest.h>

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

} // namespace EventNextTests
