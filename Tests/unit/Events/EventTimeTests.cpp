/*
 * Checks how EventTime reads typed-in event times and zone names. Each Reading pairs an input with
 * the UTC instant it should give in a named zone, or with a refusal. expectReadings runs a list of
 * them through EventTime::parse and prints each result with IsoDate::format, so a failure shows
 * both texts. The cases cover local day-and-clock forms, inputs that carry their own offset, the
 * hours around summer-time changes, and zone lookup by ID or abbreviation.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <unicode/timezone.h>

#include "MorvuCLI/Events/EventTime.h"
#include "support/Moments.h"

namespace morvu::EventTimeTests {

using test::at;

// One expectation, read in the zone given to expectReadings; endOfDay asks for the reading used
// for an event's end, which gives a bare day its last minute.
struct Reading {
    const char* text;
    const char* utc; // nullptr: refused
    bool endOfDay = false;
};

// Turns a parse result into text, either the ISO form of the instant or "refused", so refusals and
// instants compare in one EXPECT_EQ.
std::string shown(const std::optional<Moment>& moment) { return moment ? IsoDate::format(*moment) : "refused"; }

// Looks up the zone once, then compares each reading's parse result with its expected text, where
// a null utc expects "refused". The failure message names the input, the zone and whether the
// input was read as an end.
void expectReadings(const char* zoneId, std::initializer_list<Reading> readings) {
    const auto zone = test::zone(zoneId);
    for (const auto& reading : readings)
        EXPECT_EQ(shown(EventTime::parse(reading.text, *zone, reading.endOfDay)), reading.utc ? reading.utc : "refused")
            << "\"" << reading.text << "\" in " << zoneId << (reading.endOfDay ? " as an end" : "");
}

// In winter Stockholm is one hour ahead of UTC, so 16:00 local is 15:00 UTC in every accepted
// spelling. These are "T" or a space between day and clock, am/pm in any case with or without dots
// or a space, one-digit months, days and hours, and surrounding spaces or tabs. A bare day starts
// at local midnight, 23:00 UTC the day before, or as an end at 23:59 local, 22:59 UTC. 12am is
// midnight.
TEST(EventTime, DaysAndTimesInStockholm) {
    expectReadings("Europe/Stockholm",
                   {
                       {"2026-11-20 16:00", "2026-11-20T15:00:00Z"},
                       {"2026-11-20T16:00", "2026-11-20T15:00:00Z"},
                       {"2026-11-20 4pm", "2026-11-20T15:00:00Z"},
                       {"2026-11-20 4 PM", "2026-11-20T15:00:00Z"},
                       {"2026-11-20 4p.m.", "2026-11-20T15:00:00Z"},
                       {"2026-11-20 04:00pm", "2026-11-20T15:00:00Z"},
                       {"2026-11-20", "2026-11-19T23:00:00Z"},
                       {"2026-11-20", "2026-11-20T22:59:00Z", true},
                       {"2026-11-20 12am", "2026-11-19T23:00:00Z"},
                       {"2026-11-20 12:30pm", "2026-11-20T11:30:00Z"},
                       {"2026-2-3 9:05", "2026-02-03T08:05:00Z"},
                       {"  \t2026-11-20  16:00 \t", "2026-11-20T15:00:00Z"},
                       {"2026-11-20 16:00 ", "2026-11-20T15:00:00Z"},
                   });
}

// Refused: 12-hour clocks outside 1 to 12, hours past 23 or minutes past 59, an hour without
// minutes, a one-digit minute, impossible days or months, seconds in a local time, a zone mark
// after a space or with a lowercase t or z, an offset past +18:00, another order of day parts,
// empty text, a line break anywhere (though trailing spaces and tabs pass), and trailing letters.
TEST(EventTime, RefusesWhatNoCalendarOrClockHas) {
    expectReadings("Europe/Stockholm", {
                                           {"2026-11-20 13pm", nullptr},
                                           {"2026-11-20 0am", nullptr},
                                           {"2026-11-20 24:00", nullptr},
                                           {"2026-11-20 16:60", nullptr},
                                           {"2026-11-20 16", nullptr},
                                           {"2026-11-20 9:5", nullptr},
                                           {"2026-02-30 10:00", nullptr},
                                           {"2026-13-01 10:00", nullptr},
                                           {"2026-11-00", nullptr},
                                           {"2026-11-20T16:00:30", nullptr},
                                           {"2026-11-20 16:00Z", nullptr},
                                           {"2026-11-20t16:00Z", nullptr},
                                           {"2026-11-20T16:00z", nullptr},
                                           {"2026-11-20T16:00+99:00", nullptr},
                                           {"20/11/2026", nullptr},
                                           {"", nullptr},
                                           {"2026-11-20 16:00\n", nullptr},
                                           {"2026-11-20\n16:00", nullptr},
                                           {"2026-11-20 4pmx", nullptr},
                                       });
}

// A Z or numeric offset fixes the instant, so the New York zone plays no part. 16:00+05:30 is
// 10:30 UTC, and 16:00-0800 rolls to 00:00 UTC the next day. The colon in the offset is optional,
// and +18:00 is the largest offset accepted. Seconds and fractions before Z are dropped, so
// 16:00:59.999Z reads as 16:00:00Z.
TEST(EventTime, ZonedMomentsKeepTheirOwnOffset) {
    expectReadings("America/New_York", {
                                           {"2026-11-20T16:00:59.999Z", "2026-11-20T16:00:00Z"},
                                           {"2026-11-20T16:00+05:30", "2026-11-20T10:30:00Z"},
                                           {"2026-11-20T16:00+0530", "2026-11-20T10:30:00Z"},
                                           {"2026-11-20T16:00-0800", "2026-11-21T00:00:00Z"},
                                           {"2026-11-20T16:00+01:00", "2026-11-20T15:00:00Z"},
                                           {"2026-11-20T16:00+18:00", "2026-11-19T22:00:00Z"},
                                           {"2026-11-20T16:00+18:01", nullptr},
                                           {"2026-02-30T16:00Z", nullptr},
                                       });
}

// The same wall clock a day apart across the end of summer time: each day's own offset, as the
// system's time-zone data has it (TZ=Europe/Stockholm date -d '2026-10-25 20:00' says 19:00 UTC).
TEST(EventTime, DaylightSavingChangesGiveTheExactInstant) {
    // Before the autumn change 20:00 is two hours ahead of UTC and after it one hour; around the
    // spring change it goes the other way. The skipped 2:30 reads as 3:30 summer time, which is
    // 01:30 UTC. The repeated 2:30 is its summer-time occurrence, 00:30 UTC.
    expectReadings("Europe/Stockholm", {
                                           {"2026-10-24 20:00", "2026-10-24T18:00:00Z"},
                                           {"2026-10-25 20:00", "2026-10-25T19:00:00Z"},
                                           {"2026-03-28 12:00", "2026-03-28T11:00:00Z"},
                                           {"2026-03-29 12:00", "2026-03-29T10:00:00Z"},
                                           // Skipped at the spring change: read an hour on.
                                           {"2026-03-29 2:30", "2026-03-29T01:30:00Z"},
                                           // Twice at the autumn change: the first.
                                           {"2026-10-25 2:30", "2026-10-25T00:30:00Z"},
                                       });
    // At the Los Angeles autumn change, 0:30 is still summer time, seven hours behind UTC (07:30
    // UTC). 3:30 is standard time, eight hours behind (11:30 UTC).
    expectReadings("America/Los_Angeles", {
                                              {"2026-11-01 0:30", "2026-11-01T07:30:00Z"},
                                              {"2026-11-01 3:30", "2026-11-01T11:30:00Z"},
                                          });
}

// EventTime::zone trims surrounding blanks and matches names regardless of case, returning the
// zone under its upper-case ID, as "cet" gives CET. Unknown names, empty text and blanks alone
// give nullptr.
TEST(EventTime, ZoneNames) {
    struct Case {
        const char* name;
        const char* id; // nullptr: no zone
    } cases[] = {
        {" Europe/Stockholm\t", "Europe/Stockholm"},
        {"America/New_York", "America/New_York"},
        {"UTC", "UTC"},
        {"cet", "CET"},
        {"pst", "PST"},
        {"Mars/Base", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"no such zone", nullptr},
    };
    for (const auto& c : cases) {
        auto zone = EventTime::zone(c.name);
        // A case without an id expects no zone and skips the ID check, which would otherwise use a
        // null zone.
        if (!c.id) {
            EXPECT_EQ(zone, nullptr) << c.name;
            continue;
        }
        // ASSERT ends the test here, so getID is never called on a null zone.
        ASSERT_NE(zone, nullptr) << c.name;
        // ICU hands back the ID as a UTF-16 UnicodeString; it is converted to UTF-8 to compare
        // with the expected text.
        icu::UnicodeString id;
        zone->getID(id);
        std::string text;
        id.toUTF8String(text);
        EXPECT_EQ(text, c.id) << c.name;
    }
}

// Both abbreviations are expected to give zones with Los Angeles' seasonal offsets. A summer noon
// read with PDT and a winter noon read with PST show the seven- and eight-hour differences.
TEST(EventTime, AbbreviationsOfDaylightTimeNameTheirZone) {
    auto pdt = EventTime::zone("pdt");
    ASSERT_NE(pdt, nullptr);
    // Summer in Los Angeles: seven hours behind UTC.
    EXPECT_EQ(shown(EventTime::parse("2026-07-01 12:00", *pdt, false)), "2026-07-01T19:00:00Z");
    // PST is the zone of Los Angeles, so a winter day there is eight hours behind.
    auto pst = EventTime::zone("PST");
    ASSERT_NE(pst, nullptr);
    EXPECT_EQ(shown(EventTime::parse("2026-12-01 12:00", *pst, false)), "2026-12-01T20:00:00Z");
}

} // namespace morvu::EventTimeTests
