/*
 * Checks how event answers from the service are read: an event list, an event's details with its
 * languages and media, and a media plan. Each answer is refused whole when a required member is
 * missing, null or of the wrong type. The file also checks EventNames, which turns the words users
 * type for badges, purposes and priorities into the service's values. EventNames also reduces text
 * to its plain lower-case letters and turns service values back into words for people.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Events/EventNames.h"
#include "MorvuCLI/Events/Events.h"
#include "support/Decoding.h"

namespace EventModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

} // namespace

TEST(EventModels, ReadsAnEventListAsTheServiceSendsIt) {
    // The first event sets many members, and a value outside any vocabulary, such as "none
    // needed", is kept as a string. The second event has only its id and an empty schedule list.
    auto list = read<EventList>(R"({"events": [
        {"eventId": "6450000001", "name": "Summer Challenge", "state": "readyforreview", "badge": "challenge",
         "deepLink": "koala://summer", "purchaseRequirement": "none needed", "primaryLocale": "en-US",
         "priority": "high", "purpose": "attractnewusers", "editable": true, "inReview": null,
         "schedules": [
            {"territories": ["us", "se"], "publishStart": "2026-06-01T09:00:00Z",
             "eventStart": "2026-06-03T09:00:00-07:00", "eventEnd": "2026-06-10T09:00:00Z"},
            {"territories": ["jp"]}
         ]},
        {"eventId": "6450000002", "schedules": [], "published": true, "deletable": false}
    ]})");
    ASSERT_EQ(list.events.size(), 2u);
    const auto& summer = list.events[0];
    EXPECT_EQ(summer.label(), "Summer Challenge");
    EXPECT_EQ(summer.purchaseRequirement, "none needed");
    EXPECT_TRUE(summer.editable);
    // A null inReview and an absent approved both test false.
    EXPECT_FALSE(summer.inReview);
    EXPECT_FALSE(summer.approved);
    // schedule() gives the first schedule, or nullptr when the list is empty, as the bare event
    // shows.
    ASSERT_NE(summer.schedule(), nullptr);
    EXPECT_EQ(summer.schedule()->territories, (std::vector<std::string>{"us", "se"}));
    // The -07:00 offset is folded into UTC, so 09:00 becomes 16:00Z.
    EXPECT_EQ(IsoDate::format(*summer.schedule()->eventStart), "2026-06-03T16:00:00Z");
    const auto& japan = summer.schedules[1];
    EXPECT_FALSE(japan.publishStart);
    EXPECT_FALSE(japan.eventStart);
    EXPECT_FALSE(japan.eventEnd);

    const auto& bare = list.events[1];
    // With no name, the label falls back to the event id.
    EXPECT_EQ(bare.label(), "6450000002");
    EXPECT_EQ(bare.schedule(), nullptr);
    EXPECT_TRUE(bare.published);
    EXPECT_FALSE(bare.deletable);
    EXPECT_FALSE(bare.badge);
}

TEST(EventModels, RefusesAnEventThatIsNotWhatItShouldBe) {
    // Refused here: no events, an event without schedules or without eventId, null schedules, a
    // quoted boolean, a numeric name, a schedule without territories, and times with fractional
    // seconds or with only a date.
    expectRefused<EventList>(R"({})");
    expectRefused<EventList>(R"({"events": [{"eventId": "1"}]})");
    expectRefused<EventList>(R"({"events": [{"schedules": []}]})");
    expectRefused<EventList>(R"({"events": [{"eventId": "1", "schedules": null}]})");
    expectRefused<EventList>(R"({"events": [{"eventId": "1", "schedules": [], "editable": "true"}]})");
    expectRefused<EventList>(R"({"events": [{"eventId": "1", "schedules": [], "name": 5}]})");
    expectRefused<EventList>(R"({"events": [{"eventId": "1", "schedules": [{}]}]})");
    expectRefused<EventList>(
        R"({"events": [{"eventId": "1", "schedules": [{"territories": [], "eventStart": "2026-06-03T09:00:00.250Z"}]}]})");
    expectRefused<EventList>(
        R"({"events": [{"eventId": "1", "schedules": [{"territories": [], "eventEnd": "2026-06-03"}]}]})");
}

TEST(EventModels, ReadsEventDetailsWithTheirLanguagesAndMedia) {
    // Each media object needs an assetId; a null video reads as false, state may be absent, and a
    // language may carry only its locale.
    auto details = read<EventDetails>(R"({
        "event": {"eventId": "1", "schedules": []},
        "localizations": [
            {"locale": "en-US", "name": "Summer", "shortDescription": "Short", "longDescription": "Long",
             "card": {"assetId": "a1", "video": true, "state": "processing"},
             "details": {"assetId": "a2", "video": null}},
            {"locale": "sv"}
        ],
        "missing": ["card", "badge"]
    })");
    ASSERT_EQ(details.localizations.size(), 2u);
    EXPECT_TRUE(details.localizations[0].card->video);
    EXPECT_EQ(details.localizations[0].card->state, "processing");
    EXPECT_FALSE(details.localizations[0].details->video);
    EXPECT_FALSE(details.localizations[0].details->state);
    EXPECT_FALSE(details.localizations[1].name);
    EXPECT_FALSE(details.localizations[1].card);
    EXPECT_EQ(details.missing, (std::vector<std::string>{"card", "badge"}));

    EXPECT_TRUE(read<EventDetails>(R"({"event": {"eventId": "1", "schedules": []}, "localizations": [], "missing": []})")
                    .missing.empty());
    // Both localizations and missing are required, even when empty.
    expectRefused<EventDetails>(R"({"event": {"eventId": "1", "schedules": []}, "localizations": []})");
    expectRefused<EventDetails>(R"({"event": {"eventId": "1", "schedules": []}, "missing": []})");
    expectRefused<EventDetails>(R"({"event": {"eventId": "1", "schedules": []}, "localizations": [{"locale": "sv",
        "card": {"video": true}}], "missing": []})");
    expectRefused<EventDetails>(R"({"event": {"eventId": "1", "schedules": []}, "localizations": [{"locale": "sv",
        "card": {"assetId": "a", "video": "no"}}], "missing": []})");
}

TEST(EventModels, ReadsAMediaPlanWithOrWithoutAnUpload) {
    // assetId is optional and locales are required; an upload, when present, needs its parts and
    // not only an assetId.
    auto settled = read<EventMediaPlan>(R"({"assetId": "a1", "locales": ["en-US"]})");
    EXPECT_EQ(settled.assetId, "a1");
    EXPECT_FALSE(settled.upload);
    EXPECT_EQ(settled.locales, std::vector<std::string>{"en-US"});

    auto upload = read<EventMediaPlan>(R"({"assetId": "a2", "locales": [], "upload": {"assetId": "a2",
        "parts": [{"method": "PUT", "url": "https://upload.example/a2", "offset": 0, "length": 10, "headers": {}}]}})");
    ASSERT_TRUE(upload.upload);
    EXPECT_EQ(upload.upload->parts.at(0).method, "PUT");
    EXPECT_TRUE(upload.locales.empty());

    EXPECT_FALSE(read<EventMediaPlan>(R"({"locales": []})").assetId);
    expectRefused<EventMediaPlan>(R"({"assetId": "a1"})");
    expectRefused<EventMediaPlan>(R"({"locales": [], "upload": {"assetId": "a2"}})");
}

TEST(EventNames, ReadsTheWordsUsersType) {
    struct Case {
        const char* word;
        std::optional<std::string> badge, purpose, priority;
    };
    const auto none = std::nullopt;
    for (const auto& c : std::vector<Case>{
             {"Live Event", "liveevent", none, none},
             {"LIVE_EVENT", "liveevent", none, none},
             {"live-event", "liveevent", none, none},
             {"liveevent", "liveevent", none, none},
             {"Major-Update", "majorupdate", none, none},
             {"2nd-premiere", none, none, none},
             {"New Users!", none, "attractnewusers", none},
             {"attract new users", none, "attractnewusers", none},
             {"EVERYONE", none, "appropriateforallusers", none},
             {"bringbacklapsedusers", none, "bringbacklapsedusers", none},
             {"High", none, none, "high"},
             {"  high ", none, none, "high"},
             {"normal", none, none, "normal"},
             {"urgent", none, none, none},
             {"normál", none, none, none},
             {"norma\xCC\x81l", none, none, none}, // the accent as a combining mark stays with its letter
             {"", none, none, none},
         }) {
        // Each word is matched against all three vocabularies, ignoring case, blanks, hyphens,
        // underscores and punctuation. Aliases such as "New Users!" or "EVERYONE" map to the
        // service value, while "2nd-premiere" and an accented "normál" match none.
        EXPECT_EQ(EventNames::badge(c.word), c.badge) << c.word;
        EXPECT_EQ(EventNames::purpose(c.word), c.purpose) << c.word;
        EXPECT_EQ(EventNames::priority(c.word), c.priority) << c.word;
    }
}

TEST(EventNames, PlainFormKeepsOnlyLowerCaseLetters) {
    // Digits, punctuation, blanks and symbols are dropped and letters are lower-cased, accented
    // ones included, so "New-Season 2!" becomes newseason. When nothing is left the result is an
    // empty string.
    EXPECT_EQ(EventNames::plain("New-Season 2!"), "newseason");
    EXPECT_EQ(EventNames::plain("ÅRETS_Händelse"), "åretshändelse");
    EXPECT_EQ(EventNames::plain("Ünïcode ✓ 42"), "ünïcode");
    EXPECT_EQ(EventNames::plain("..."), "");
}

TEST(EventNames, WordsForPeopleOfServiceValues) {
    EXPECT_EQ(EventNames::badgeWords("newseason"), "new season");
    EXPECT_EQ(EventNames::badgeWords("liveevent"), "live event");
    // Only the exact service value is turned into words; a value in another case, or with an
    // underscore, comes back unchanged.
    EXPECT_EQ(EventNames::badgeWords("LIVE_EVENT"), "LIVE_EVENT");
    EXPECT_EQ(EventNames::badgeWords("LiveEvent"), "LiveEvent");
    // Purpose words are the short user words, not the full service value spelled out.
    EXPECT_EQ(EventNames::purposeWords("keepactiveusersinformed"), "active users");
    EXPECT_EQ(EventNames::purposeWords("appropriateforallusers"), "everyone");
    EXPECT_EQ(EventNames::purposeWords("new-users"), "new-users");
}

// badges lists the hyphenated user words in their fixed order; purposes pairs each user word with
// its service value.
TEST(EventNames, ListsTheVocabulariesInTheirOrder) {
    std::string badges;
    for (auto b : EventNames::badges) badges += std::string(b) + ",";
    EXPECT_EQ(badges, "live-event,premiere,challenge,competition,new-season,major-update,special-event,");
    ASSERT_EQ(EventNames::purposes.size(), 4u);
    EXPECT_EQ(EventNames::purposes[3].first, "lapsed-users");
    EXPECT_EQ(EventNames::purposes[3].second, "bringbacklapsedusers");
}

} // namespace EventModelTests
