/*
 * Checks the text the events commands print: state words and dots, the one-row-per-event list, the
 * detail page with its facts, languages and closing hints, the table of what review still needs,
 * and the one-line change message. Each rendering is compared with styles off, and where styling
 * matters, after TextStyle::forTerminal turns style marks into terminal escapes. Fixtures are
 * built field by field with small helpers, and a fixed now in Los Angeles keeps days, years and
 * zone abbreviations stable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unicode/timezone.h>

#include "MorvuCLI/Events/EventsText.h"
#include "support/Moments.h"

namespace EventsTextTests {

namespace Format = morvu::Format;
using morvu::EventDetails;
using morvu::EventLanguage;
using morvu::EventMedia;
using morvu::EventSchedule;
using morvu::StoreEvent;
using morvu::TextStyle;
using Lines = morvu::TextLayout::Lines;
using Moment = morvu::Clock::Moment;

namespace {

// Styles on and off; output with off matches the plain form of the styled output, as StatesAndDots
// checks for dots.
const TextStyle on{true};
const TextStyle off{false};

// Expected escape text for the bold and dim styles; both close with the same sequence.
std::string bold(const std::string& s) { return "\x1b[1m" + s + "\x1b[22m"; }
std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // Works on the copy taken by value, so the caller's lines are left as they were.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

using morvu::test::at;
using morvu::test::am;
using morvu::test::pm;

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Moment now = at("2025-03-05T23:42:00Z");
// The zone is created straight through ICU and owned here for the whole file.
const std::unique_ptr<icu::TimeZone> losAngeles(icu::TimeZone::createTimeZone("America/Los_Angeles"));

// Territories and the promotion start are optional, so a schedule can be as bare as the tests
// need.
EventSchedule schedule(std::optional<Moment> start, std::optional<Moment> end, std::vector<std::string> territories = {},
                       std::optional<Moment> publish = std::nullopt) {
    EventSchedule s;
    s.eventStart = start;
    s.eventEnd = end;
    s.territories = std::move(territories);
    s.publishStart = publish;
    return s;
}

StoreEvent event(std::string id, std::optional<std::string> name = std::nullopt) {
    StoreEvent e;
    e.eventId = std::move(id);
    e.name = std::move(name);
    return e;
}

// Every media item gets the same asset ID. video picks a video over an image, and state may be
// absent, as for an image with no state reported.
EventMedia media(bool video, std::optional<std::string> state) {
    EventMedia m;
    m.assetId = "a1";
    m.video = video;
    m.state = std::move(state);
    return m;
}

EventLanguage language(std::string locale, std::optional<std::string> name = std::nullopt) {
    EventLanguage l;
    l.locale = std::move(locale);
    l.name = std::move(name);
    return l;
}

} // namespace

// eventState gives each state's words. eventDot gives a filled dot whose colour is shared by
// published, approved and accepted, by the three review states, and by rejected alone. A draft or
// no state gives a dim hollow dot.
TEST(EventWords, StatesAndDots) {
    struct Case {
        std::optional<std::string> state;
        std::string words;
        std::string dot;
    };
    for (const auto& c : std::vector<Case>{
             {"published", "on the App Store", "\x1b[32m\u25CF\x1b[39m"},
             {"approved", "approved", "\x1b[32m\u25CF\x1b[39m"},
             {"accepted", "accepted", "\x1b[32m\u25CF\x1b[39m"},
             {"readyforreview", "ready for review", "\x1b[33m\u25CF\x1b[39m"},
             {"waitingforreview", "waiting for review", "\x1b[33m\u25CF\x1b[39m"},
             {"inreview", "in review", "\x1b[33m\u25CF\x1b[39m"},
             {"rejected", "rejected", "\x1b[31m\u25CF\x1b[39m"},
             {"draft", "draft", dim("\u25CB")},
             {std::nullopt, "", dim("\u25CB")},
         }) {
        // eventState takes a plain string, so a missing state is tried only through eventDot.
        if (c.state) {
            EXPECT_EQ(Format::eventState(*c.state), c.words);
        }
        EXPECT_EQ(TextStyle::forTerminal(Format::eventDot(c.state, on)), c.dot) << c.state.value_or("(none)");
        // With styles off, the dot is the styled dot with its marks removed.
        EXPECT_EQ(Format::eventDot(c.state, off), TextStyle::plain(c.dot));
    }
}

TEST(EventList, OneRowPerEvent) {
    auto spring = event("6450001", "Spring Sale");
    spring.state = "published";
    spring.badge = "liveevent";
    spring.schedules = {schedule(at("2025-03-10T17:00:00Z"), at("2025-03-12T05:00:00Z"))};
    auto bare = event("6450002");
    auto undated = event("6450003", "Quiz Night");
    undated.state = "rejected";
    undated.badge = "challenge";
    undated.schedules = {schedule(at("2025-04-01T17:00:00Z"), std::nullopt)};
    // The list keeps the events in the order given here, and each gives one row.
    morvu::EventList list{{spring, bare, undated}};

    // Columns are padded to their widest cell. Spring Sale ends at 05:00 UTC, which is 22:00 the
    // day before in Los Angeles, so its days end on the 11th. A missing state leaves its column
    // blank, while a missing badge shows a dash. Quiz Night has a start but no end, so it shows
    // "no dates yet".
    EXPECT_EQ(Format::events(list, *losAngeles, off, now), (Lines{
                                                               "\u25CF Spring Sale  on the App Store  live event  Mar 10 \u2013 Mar 11",
                                                               "\u25CB 6450002                        \u2013           no dates yet",
                                                               "\u25CF Quiz Night   rejected          challenge   no dates yet",
                                                           }));
    // With styles on, the hollow dot, the dash and the phrase are dim, and padding stays plain
    // spaces counted by visible width, so the row lines up with the unstyled one.
    EXPECT_EQ(terminal(Format::events(list, *losAngeles, on, now)).at(1),
              dim("\u25CB") + " 6450002" + std::string(24, ' ') + dim("\u2013") + std::string(11, ' ') + dim("no dates yet"));
    // An empty list gives no lines at all, not even a header.
    EXPECT_TRUE(Format::events(morvu::EventList{}, *losAngeles, on, now).empty());
}

namespace {

// The full fixture. It is ready for review and editable, with three schedules, of which the first
// carries the promotion start and three countries. Its three languages hold varied media states.
EventDetails springSale() {
    EventDetails d;
    d.event = event("6450001", "Spring Sale");
    d.event.state = "readyforreview";
    d.event.badge = "specialevent";
    d.event.priority = "high";
    d.event.primaryLocale = "en-US";
    d.event.deepLink = "koala://spring";
    d.event.editable = true;
    // 10 AM on 10 March to 10 PM on 11 March in Los Angeles, promoted from 8 March
    d.event.schedules = {schedule(at("2025-03-10T17:00:00Z"), at("2025-03-12T05:00:00Z"), {"us", "ca", "mx"},
                                  at("2025-03-08T18:00:00Z")),
                         schedule(at("2025-03-11T17:00:00Z"), at("2025-03-12T17:00:00Z"), {"de"}),
                         schedule(at("2025-03-11T17:00:00Z"), at("2025-03-12T17:00:00Z"), {"fr"})};
    auto fr = language("fr-FR", "Soldes");
    auto en = language("en-US", "Spring Sale");
    en.shortDescription = "Half off all koalas.";
    en.longDescription = "Every koala costs half as much.";
    en.card = media(false, "uploadcomplete");
    en.details = media(true, "awaitingupload");
    auto deDE = language("de-DE");
    deDE.card = media(true, "failed");
    deDE.details = media(false, std::nullopt);
    // The page sorts languages by locale, so this order is not the order shown.
    d.localizations = {fr, en, deDE};
    return d;
}

} // namespace

// The ID sits at column 84: the 11-character name plus 66 spaces plus 7 digits. "When" shows the
// first schedule. The other two share one span yet count as two groups. "Promoted" uses the
// abbreviation of its own day, PST, and "Where" counts the first schedule's territories. Each
// media line is worded from its video flag and state. An editable event ready for review ends with
// the submit hint.
TEST(EventPage, FactsLanguagesAndSubmitHint) {
    const std::string w = "Mon, Mar 10, " + am("10:00") + " to Tue, Mar 11, " + pm("10:00") + " PDT";
    EXPECT_EQ(Format::eventDetails(springSale(), *losAngeles, off, now),
              (Lines{
                  // the identifier ends flush with the widest line, the media of en-US (84 characters)
                  "Spring Sale" + std::string(66, ' ') + "6450001",
                  "",
                  "State     \u25CF ready for review",
                  "Badge     special event",
                  "When      " + w,
                  "          and dates of their own in 2 more groups of countries",
                  "Promoted  from Sat, Mar 8, " + am("10:00") + " PST",
                  "Where     3 countries",
                  "For       everyone, high priority",
                  "Opens     koala://spring",
                  "",
                  "Languages",
                  "  de-DE  no name yet",
                  "    Card  a video Apple couldn't use   Details page  an image",
                  "",
                  "  en-US  Spring Sale  primary",
                  "    Half off all koalas.",
                  "    Every koala costs half as much.",
                  "    Card  an image, Apple processing it   Details page  a video, its file never sent",
                  "",
                  "  fr-FR  Soldes",
                  "    Card  none yet   Details page  none yet",
                  "",
                  "Ready for App Review.",
                  "Next: morvu events submit 'Spring Sale'",
              }));
}

// Styled, the title, the Languages heading, labels, "primary" and the final hint are wrapped. Bold
// adds 4 bytes before the 11-character name and 5 after, hence the 20-byte substring.
TEST(EventPage, StyledLines) {
    auto lines = terminal(Format::eventDetails(springSale(), *losAngeles, on, now));
    EXPECT_EQ(lines.at(0).substr(0, 20), bold("Spring Sale"));
    EXPECT_EQ(lines.at(2), dim("State") + "     \x1b[33m\u25CF\x1b[39m ready for review");
    EXPECT_EQ(lines.at(11), bold("Languages"));
    EXPECT_EQ(lines.at(15), "  en-US  Spring Sale  " + dim("primary"));
    EXPECT_EQ(lines.at(18), "    " + dim("Card") + "  an image, Apple processing it   " + dim("Details page") +
                                "  a video, its file never sent");
    EXPECT_EQ(lines.back(), dim("Next: morvu events submit 'Spring Sale'"));
}

// Here the promotion start equals the event start and no Promoted line appears, so labels pad only
// to the width of "State". Singular forms appear: 1 country, 1 group. The dateless second schedule
// still counts as a group.
TEST(EventPage, SparseEventInReview) {
    // no name, no badge, no dates, no languages; not editable and nothing missing: no closing block
    EventDetails d;
    d.event = event("6450002");
    d.event.state = "inreview";
    d.event.schedules = {schedule(at("2025-03-10T17:00:00Z"), at("2025-03-10T19:00:00Z"), {"us"}, at("2025-03-10T17:00:00Z")),
                         schedule(std::nullopt, std::nullopt)};
    EXPECT_EQ(Format::eventDetails(d, *losAngeles, off, now),
              (Lines{
                  "6450002",
                  "",
                  "State  \u25CF in review",
                  "Badge  none yet",
                  "When   Mon, Mar 10, " + am("10:00") + " to " + pm("12:00") + " PDT",
                  "       and dates of their own in 1 more group of countries",
                  "Where  1 country",
                  "For    everyone",
                  "Opens  no deep link yet",
                  "",
                  "Languages",
                  "  none yet",
              }));

    // Without schedules the page loses the Where line, so For moves up to index 5. The purpose
    // reads "new users", and normal priority adds nothing after it.
    d.event.schedules.clear();
    d.event.purpose = "attractnewusers";
    d.event.priority = "normal";
    auto lines = Format::eventDetails(d, *losAngeles, off, now);
    EXPECT_EQ(lines.at(4), "When   no dates yet");
    EXPECT_EQ(lines.at(5), "For    new users"); // no "Where" without a schedule
}

TEST(EventPage, NeedsTable) {
    auto d = springSale();
    // Each known key gives a row with what review needs and the command that supplies it. The
    // unknown key "somethingnew" gives none, and the language row suggests the primary locale.
    d.missing = {"badge", "somethingnew", "card", "localization"};
    auto lines = Format::eventDetails(d, *losAngeles, off, now);
    // The last four lines are the heading and one row for each of the three known keys.
    const Lines tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (Lines{
                        "App Review still needs",
                        "  a badge     morvu events set 'Spring Sale' --badge <badge>",
                        "  its card    morvu events card 'Spring Sale' <file>",
                        "  a language  morvu events localize 'Spring Sale' --language en-US --display-name <name> "
                        "--short-description <text> --long-description <text>",
                    }));
    auto styled = terminal(Format::eventDetails(d, *losAngeles, on, now));
    // Only the need's words are dim; the padding after them stays plain.
    EXPECT_EQ(styled.at(styled.size() - 2), "  " + dim("its card") + "    morvu events card 'Spring Sale' <file>");

    d.missing = {"somethingnew"};
    // With only an unknown key left, the heading still closes the page with no rows under it.
    EXPECT_EQ(Format::eventDetails(d, *losAngeles, off, now).back(), "App Review still needs");
}

// The page shows the event's name on one line without control characters (a line break is a
// space), but the commands it suggests name the event by its own text, quoted for the shell: the
// shown text could name another event. An empty name names nothing a command could reach, so such
// an event goes by its ID, on the page too; a name holding a NUL, which no shell word can hold,
// is shown, and the commands name the event by its ID.
TEST(EventPage, CommandsNameTheEventByItsOwnText) {
    struct Case {
        std::optional<std::string> name;
        std::string title; // what the page is headed with; an event headed by its ID shows it once
        std::string word;  // the event in the suggested commands
    };
    // For the page, control characters go and a line break becomes one space. The commands quote
    // the name with $'...' and backslash escapes, so every byte, escapes included, reaches the
    // shell as written.
    for (const auto& c : std::vector<Case>{
             {"x\r\ny", "x y", "$'x\\r\\ny'"},
             {std::string("N\0ul", 4), "Nul", "6450003"},
             {"Spring\x1b[31mSale", "Spring[31mSale", "$'Spring\\033[31mSale'"},
             {"\x07", "6450003", "$'\\007'"}, // nothing of it left to show
             {"", "6450003", "6450003"},
             {std::nullopt, "6450003", "6450003"},
         }) {
        const std::string what = c.name ? "name \"" + *c.name + "\"" : "no name";
        EventDetails d;
        d.event = event("6450003", c.name);
        d.event.editable = true;
        auto lines = Format::eventDetails(d, *losAngeles, off, now);
        // A title equal to the ID fills the whole first line; otherwise the ID follows at the
        // right end.
        if (c.title == "6450003") {
            EXPECT_EQ(lines.front(), c.title) << what;
        } else { // the title, then the ID flush with the widest line
            EXPECT_TRUE(lines.front().starts_with(c.title + "   ")) << what << ": " << lines.front();
            EXPECT_TRUE(lines.front().ends_with(" 6450003")) << what << ": " << lines.front();
        }
        // With no missing fields, an editable event still ends with the submit hint naming it by
        // its command word.
        EXPECT_EQ(lines.back(), "Next: morvu events submit " + c.word) << what;

        // "schedule" asks for start and end times in one row, and both labels pad to the width of
        // "its dates".
        d.missing = {"card", "schedule"};
        lines = Format::eventDetails(d, *losAngeles, off, now);
        const Lines needs(lines.end() - 2, lines.end());
        EXPECT_EQ(needs, (Lines{"  its card   morvu events card " + c.word + " <file>",
                                "  its dates  morvu events set " + c.word + " --starts <time> --ends <time>"}))
            << what;
    }
}

TEST(EventList, AnEmptyNameListsTheEventByItsId) {
    // An empty name lists exactly like no name, by the ID.
    morvu::EventList unnamed{{event("6450002", "")}};
    morvu::EventList bare{{event("6450002")}};
    EXPECT_EQ(Format::events(unnamed, *losAngeles, off, now), Format::events(bare, *losAngeles, off, now));
    // The hollow dot is three bytes in UTF-8, then a space and the seven-digit ID: 3 + 1 + 7 = 11
    // bytes.
    EXPECT_EQ(Format::events(unnamed, *losAngeles, off, now).at(0).substr(0, 11), "\u25CB 6450002");
}

TEST(EventsTextChange, OneSentenceNamingTheEventOnce) {
    // The event is named once with a possessive, and later fields say "its", with the last joined
    // by "and". A name ending in s takes only an apostrophe, as in "Games'".
    EXPECT_EQ(Format::eventChange("Spring Sale", {{"badge", "challenge"}}), "\u2713 Set Spring Sale's badge to challenge.");
    EXPECT_EQ(Format::eventChange("Games", {{"badge", "premiere"}, {"priority", "high"}, {"purpose", "appropriate"}}),
              "\u2713 Set Games' badge to premiere, its priority to high and its purpose to appropriate.");
}

} // namespace EventsTextTests
