/*
 * End-to-end tests of the events list and view commands, run against a fake service. Each test
 * registers canned JSON answers on FakeService for the app's events path, runs a command line
 * through Run (usually with a token), and checks the exit code, standard output or error, and
 * which requests reached the service. Several tests take the "next" commands that a listing or
 * page prints, split them as a shell would with pasted, and run them against a fresh FakeService.
 * Exactly one request to the expected path then shows that the printed command reaches the same
 * event. The shared JSON fixtures are plain strings, so each test parses or serves them on its
 * own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Moments.h"
#include "support/Pasted.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EventsListViewTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::am;
using morvu::test::pm;

using Events = morvu::test::ToolTest;

// The list path for app 1234567. An event's own page is this path plus "/" and one percent-encoded
// segment, as the tests below build it.
constexpr const char* eventsPath = "/v1/apps/1234567/events";

using morvu::test::pasted;

// A draft of Winter Climb in Stockholm on 20 November 2020 (4 PM to 6 PM there), promoted from
// the 14th; and an approved event without a name or dates. The years lie in the past, so every
// day is shown with its year whenever the tests run.
const std::string twoEvents = R"({"events":[
  {"eventId":"6447000001","name":"Winter Climb","state":"readyforreview","badge":"challenge","priority":"high",
   "purpose":"attractnewusers","schedules":[{"territories":["se","no"],"publishStart":"2020-11-14T08:00:00Z",
   "eventStart":"2020-11-20T15:00:00Z","eventEnd":"2020-11-20T17:00:00Z"}],"editable":true,"deletable":true,
   "fromTheFuture":{"kept":true}},
  {"eventId":"6447000002","state":"approved","schedules":[],"approved":true,"deletable":true}
]})";

// CSV copies the service's moments unchanged, so both zones must give the same rows. Territories
// ["se","no"] become "SE, NO", quoted because the field holds a comma. The unnamed, undated
// approved event leaves every column but State and Event ID empty.
TEST_F(Events, ListRowsCarryMomentsInUtcWhateverTheZone) {
    FakeService service;
    service.on("GET", eventsPath).json(200, twoEvents);
    const std::string header = "Name,State,Badge,Priority,Purpose,Publishes,Starts,Ends,Countries,Event ID\n";
    const std::string rows =
        "Winter Climb,readyforreview,challenge,high,attractnewusers,2020-11-14T08:00:00Z,2020-11-20T15:00:00Z,"
        "2020-11-20T17:00:00Z,\"SE, NO\",6447000001\n"
        ",approved,,,,,,,,6447000002\n";
    // Stockholm and New York are chosen because they differ from UTC and from each other; one
    // shared expected string proves --time-zone never reaches CSV.
    for (const char* zone : {"Europe/Stockholm", "America/New_York"}) {
        auto csv = Run{"events", "list", "--app", "1234567", "--output", "csv", "--time-zone", zone}.service(service).token("t").go();
        EXPECT_EQ(csv.exit, 0) << csv.err;
        EXPECT_EQ(csv.out, header + rows) << zone;
    }
    // Markdown is run without --time-zone and still shows the UTC strings. Its Event ID column is
    // right-aligned ("---:"), and empty cells keep their two spaces.
    auto md = Run{"events", "list", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    EXPECT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out,
              "| Name | State | Badge | Priority | Purpose | Publishes | Starts | Ends | Countries | Event ID |\n"
              "| --- | --- | --- | --- | --- | --- | --- | --- | --- | ---: |\n"
              "| Winter Climb | readyforreview | challenge | high | attractnewusers | 2020-11-14T08:00:00Z | "
              "2020-11-20T15:00:00Z | 2020-11-20T17:00:00Z | SE, NO | 6447000001 |\n"
              "|  | approved |  |  |  |  |  |  |  | 6447000002 |\n");
}

// A field the tool does not know ("fromTheFuture") must come back exactly as the service sent it,
// next to the added "next" object.
TEST_F(Events, ListJsonKeepsTheAnswerAndGivesEachEventItsNextCommands) {
    FakeService service;
    service.on("GET", eventsPath).json(200, twoEvents);
    auto result = Run{"events", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const Json out = Json::parse(result.out);
    EXPECT_EQ(out["events"][0]["fromTheFuture"], (Json{{"kept", true}}));
    // Event 1 is an editable, deletable draft, so it gets view, submit and delete. Its name has a
    // space, so it is single-quoted.
    EXPECT_EQ(out["events"][0]["next"], (Json{
                                            {"view", "morvu events view 'Winter Climb' --app 1234567"},
                                            {"submit", "morvu events submit 'Winter Climb' --app 1234567"},
                                            {"delete", "morvu events delete 'Winter Climb' --app 1234567"},
                                        }));
    // Event 2 is approved and deletable but not editable, and it has no name. Its commands use the
    // ID and offer reschedule through set --ends in place of submit.
    EXPECT_EQ(out["events"][1]["next"], (Json{
                                            {"view", "morvu events view 6447000002 --app 1234567"},
                                            {"reschedule", "morvu events set 6447000002 --ends <time> --app 1234567"},
                                            {"delete", "morvu events delete 6447000002 --app 1234567"},
                                        }));
    // The "next" objects go inside the listed events only; the top-level answer is left without
    // one.
    EXPECT_FALSE(out.contains("next")) << "only the events carry next commands";
}

// Names with control characters, or that the parser would take for options, are still the names
// the next commands act on when pasted into a shell as printed.
TEST_F(Events, NextCommandsRunAsPrintedReachTheSameEvent) {
    // Each name is chosen to break a naive command. "-x" and "--help" look like options, "x\r\ny"
    // holds a line break, "" is empty and the last holds a NUL.
    FakeService service;
    service.on("GET", eventsPath).json(200, R"({"events":[
      {"eventId":"1","name":"-x","schedules":[],"editable":true,"deletable":true},
      {"eventId":"2","name":"x\r\ny","schedules":[],"deletable":true},
      {"eventId":"3","name":"--help","schedules":[],"deletable":true},
      {"eventId":"4","name":"","schedules":[],"deletable":true},
      {"eventId":"5","name":"N\u0000ul","schedules":[],"editable":true,"deletable":true}]})");
    auto listing = Run{"events", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(listing.exit, 0) << listing.err;
    const auto answer = Json::parse(listing.out);
    // The name that starts with "-" is moved after "--", and --app goes before it, so the parser
    // cannot read the name as a flag.
    EXPECT_EQ(answer["events"][0]["next"]["view"], "morvu events view --app 1234567 -- -x");
    // In the C++ literal, the double backslashes stand for single ones. The printed word is bash's
    // $'x\r\ny' form, which the shell turns back into CR LF.
    EXPECT_EQ(answer["events"][1]["next"]["view"], "morvu events view $'x\\r\\ny' --app 1234567");
    // An empty name names nothing: '' is refused before any request is made.
    EXPECT_EQ(answer["events"][3]["next"]["view"], "morvu events view 4 --app 1234567");
    // No shell word holds a NUL (bash ends the word there, naming another event): by its ID.
    EXPECT_EQ(answer["events"][4]["next"]["view"], "morvu events view 5 --app 1234567");

    // One pasted command to try: the event's index in the listing, the key in its next object, and
    // the method and path segment the command must send.
    struct Case {
        std::size_t event;
        const char* action;
        std::string method, segment;
    };
    // The expected segments are the name percent-encoded (CR LF becomes %0D%0A) or the event's ID.
    // "--help" reaching GET .../--help proves the pasted line never printed help.
    for (const auto& c : std::vector<Case>{
             {0, "view", "GET", "-x"},
             {0, "delete", "DELETE", "-x"},
             {1, "view", "GET", "x%0D%0Ay"},
             {1, "delete", "DELETE", "x%0D%0Ay"},
             {2, "view", "GET", "--help"},
             {3, "view", "GET", "4"},
             {3, "delete", "DELETE", "4"},
             {4, "view", "GET", "5"},
             {4, "delete", "DELETE", "5"},
         }) {
        const auto line = answer["events"][c.event]["next"][c.action].get<std::string>();
        // A new service for each case, so the request counts below hold only what this one pasted
        // command sent.
        FakeService event;
        const std::string path = std::string(eventsPath) + "/" + c.segment;
        // GET gets a minimal event page and DELETE a plain answer; either is enough for the
        // command to exit 0.
        if (c.method == "GET")
            event.on("GET", path).json(200, R"({"event":{"eventId":"1","schedules":[]},"localizations":[],"missing":[]})");
        else
            event.on(c.method, path).json(200, R"({"waits":false})");
        // pasted splits the printed line into the words a shell would pass, and Run runs exactly
        // those words.
        auto result = Run(pasted(line)).service(event).token("t").go();
        EXPECT_EQ(result.exit, 0) << line << "\n" << result.err;
        // One request to the event's own path and no other request at all: no name lookup, no
        // second event, no retry.
        EXPECT_EQ(event.requests(c.method, path).size(), 1u) << line;
        EXPECT_EQ(event.requests().size(), 1u) << line;
    }
}

// A name with "/" is found by looking it up in the app's events (the stored name trimmed of blanks
// and tabs, any letter case, the first listed wins). Where that lookup would take the name to
// another event, or to none, the commands name the event by its ID; pasted as printed, each
// command reaches its own event.
const std::string slashed = R"({"events":[
  {"eventId":"1","name":"Sale/One","schedules":[],"editable":true,"deletable":true},
  {"eventId":"2","name":"SALE/ONE","schedules":[],"editable":true,"deletable":true},
  {"eventId":"3","name":"  Spring/Summer\t","schedules":[],"editable":true,"deletable":true},
  {"eventId":"4","name":"Autumn/Fall ","schedules":[],"editable":true,"deletable":true},
  {"eventId":"5","name":"  winter/CLIMB ","schedules":[],"deletable":true},
  {"eventId":"6","name":"Winter/Climb","schedules":[],"deletable":true}]})";

// The expected views show which events may keep their name. "Sale/One" is listed first, so typing
// it leads back to event 1. "SALE/ONE" matches event 1 case-insensitively, so event 2 is named by
// ID. The rest, with stray blanks or a trimmed twin listed earlier, are named by ID as well.
TEST_F(Events, NextCommandsOfANameWithASlashReachTheirOwnEvent) {
    FakeService service;
    service.on("GET", eventsPath).json(200, slashed);
    auto listing = Run{"events", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(listing.exit, 0) << listing.err;
    const auto answer = Json::parse(listing.out);
    const std::vector<std::string> views{
        "morvu events view Sale/One --app 1234567", "morvu events view 2 --app 1234567",
        "morvu events view 3 --app 1234567",        "morvu events view 4 --app 1234567",
        "morvu events view 5 --app 1234567",
        // typed, "Winter/Climb" finds event 5 first, whose trimmed name reads the same
        "morvu events view 6 --app 1234567"};
    // Checks each view line. Past the first event, no next command may contain "/", because a
    // command that names the event by ID must do so in every action.
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(answer["events"][i]["next"]["view"], views[i]) << i;
        // every command of an event names it the same way
        if (i == 0) continue;
        for (const auto& [action, line] : answer["events"][i]["next"].items())
            EXPECT_EQ(line.get<std::string>().find('/'), std::string::npos) << action << ": " << line;
    }

    // Pastes view and delete for all six events. Each pasted service answers the list (a slashed
    // name is looked up) and only that event's own page.
    for (std::size_t i = 0; i < views.size(); ++i) {
        for (const char* action : {"view", "delete"}) {
            const std::string line = answer["events"][i]["next"][action];
            // The fixture IDs run 1 to 6 in listing order, so event i lives at segment i+1.
            const std::string own = std::string(eventsPath) + "/" + std::to_string(i + 1);
            const std::string method = std::string(action) == "view" ? "GET" : "DELETE";
            FakeService pastedInto;
            pastedInto.on("GET", eventsPath).json(200, slashed);
            pastedInto.on("GET", own).json(200, R"({"event":{"eventId":"1","schedules":[]},"localizations":[],"missing":[]})");
            pastedInto.on("DELETE", own).json(200, R"({"waits":false})");
            auto result = Run(pasted(line)).service(pastedInto).token("t").go();
            EXPECT_EQ(result.exit, 0) << line << "\n" << result.err;
            EXPECT_EQ(pastedInto.requests(method, own).size(), 1u) << line;
            // Any request besides the list and the event's own path would mean the command went to
            // another event.
            for (const auto& request : pastedInto.requests())
                EXPECT_TRUE(request.path == eventsPath || request.path == own) << line << " asked for " << request.path;
        }
    }
}

// The page of one event has no list of its own: named with "/", the list the lookup read tells
// whether its own name leads back to it; named by its ID, a name with "/" can't be checked, and the
// commands name it by its ID.
TEST_F(Events, ViewOfANameWithASlashChecksItsNameAgainstTheListItRead) {
    // The reference typed on the command line, the fixture event it must reach, the path segment
    // fetched, and the word its next commands should use.
    struct Case {
        std::string typed, id, segment;
        std::string word; // how its commands name it
    };
    // "sale/one" leads back to event 1 through the list, so the name may stand. Typed as "1" or
    // "2" there is no list to check a slashed name against, so the ID stands. "winter/climb" finds
    // event 5, which is named by its ID.
    for (const auto& c : std::vector<Case>{
             {"sale/one", "1", "1", "Sale/One"},
             {"2", "2", "2", "2"},
             {"1", "1", "1", "1"},
             {"winter/climb", "5", "5", "5"},
         }) {
        const std::string own = std::string(eventsPath) + "/" + c.segment;
        // The page is built from the same fixture the list answers with, so the event's name on
        // its page matches the name the lookup read. It is marked editable so the page offers
        // submit.
        Json listed = Json::parse(slashed);
        Json details{{"event", listed["events"][std::stoi(c.id) - 1]}, {"localizations", Json::array()},
                     {"missing", Json::array()}};
        details["event"]["editable"] = true;
        FakeService service;
        service.on("GET", eventsPath).json(200, slashed);
        service.on("GET", own).json(200, details.dump());
        // The JSON answer's next holds only submit, with --app. The people view is checked
        // separately below.
        auto json = Run{"events", "view", c.typed, "--app", "1234567", "--json"}.service(service).token("t").go();
        ASSERT_EQ(json.exit, 0) << c.typed << "\n" << json.err;
        EXPECT_EQ(Json::parse(json.out)["next"], (Json{{"submit", "morvu events submit " + c.word + " --app 1234567"}}))
            << c.typed;
        // For people, the hint is the output's last line and carries no --app.
        auto people = Run{"events", "view", c.typed, "--app", "1234567"}.service(service).token("t").go();
        ASSERT_EQ(people.exit, 0) << c.typed << "\n" << people.err;
        EXPECT_TRUE(people.out.ends_with("Next: morvu events submit " + c.word + "\n")) << c.typed << "\n" << people.out;
        // named by its ID, the page costs no list
        EXPECT_EQ(service.requests("GET", eventsPath).size(), c.typed.find('/') == std::string::npos ? 0u : 2u) << c.typed;
    }
}

// The page's hint for people is made from the event's own text, not from what the page shows of
// it, and pasted as printed it submits that same event. An event with an empty name is named by
// its ID.
TEST_F(Events, ViewHintForPeopleSubmitsTheSameEvent) {
    // The name as JSON source text (escapes still encoded), the exact last line expected, and the
    // segment the pasted submit must reach.
    struct Case {
        std::string name; // as JSON
        std::string hint;
        std::string segment;
    };
    // CR LF and ESC are printed as $'…' escapes, ESC in octal as \033; in the path the same bytes
    // become %0D%0A and %1B%5B. The empty and NUL names give the ID.
    for (const auto& c : std::vector<Case>{
             {R"(x\r\ny)", "Next: morvu events submit $'x\\r\\ny'", "x%0D%0Ay"},
             {R"(Winter\u001b[2JClimb)", "Next: morvu events submit $'Winter\\033[2JClimb'", "Winter%1B%5B2JClimb"},
             {"", "Next: morvu events submit 6447000002", "6447000002"},
             {R"(N\u0000ul)", "Next: morvu events submit 6447000002", "6447000002"},
         }) {
        FakeService service;
        service.on("GET", std::string(eventsPath) + "/6447000002")
            .json(200, R"({"event":{"eventId":"6447000002","name":")" + c.name +
                           R"(","schedules":[],"editable":true},"localizations":[],"missing":[]})");
        auto page = Run{"events", "view", "6447000002", "--app", "1234567"}.service(service).token("t").go();
        ASSERT_EQ(page.exit, 0) << page.err;
        ASSERT_TRUE(page.out.ends_with("\n")) << page.out;
        // Searches backwards from size()-2 to step over the final newline, so last is the whole
        // final line including its "\n".
        const std::string last = page.out.substr(page.out.rfind('\n', page.out.size() - 2) + 1);
        EXPECT_EQ(last, c.hint + "\n") << c.name;

        // Drops "Next: " and splits the rest like a shell. --app is appended because the people
        // hint leaves it out.
        auto words = pasted(last.substr(std::string("Next: ").size()));
        words.insert(words.end(), {"--app", "1234567"});
        FakeService event;
        const std::string submit = std::string(eventsPath) + "/" + c.segment + "/submit";
        event.on("POST", submit).json(200, R"({"waits":false})");
        auto sent = Run(words).service(event).token("t").go();
        EXPECT_EQ(sent.exit, 0) << last << sent.err;
        EXPECT_EQ(event.requests("POST", submit).size(), 1u) << last;
        // The submit POST must be the only request: an ID or encoded name needs no lookup first.
        EXPECT_EQ(event.requests().size(), 1u) << last;
    }
}

// "events" with no subcommand lists for people. Dates show only the day, in the zone given.
// Missing values show as "–", an unnamed event shows its ID, and an event without schedules shows
// "no dates yet".
TEST_F(Events, ListForPeopleInTheZoneGiven) {
    FakeService service;
    service.on("GET", eventsPath).json(200, twoEvents);
    auto result = Run{"events", "--app", "1234567", "--time-zone", "Europe/Stockholm"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u25CF Winter Climb  ready for review  challenge  Nov 20, 2020\n"
                          "\u25CF 6447000002    approved          \u2013          no dates yet\n");
    // Late in the evening in Los Angeles is the next day in Stockholm: the zone moves the day.
    service.on("GET", eventsPath).json(200, R"({"events":[{"eventId":"1","name":"Late","schedules":[{"territories":[],
        "eventStart":"2020-11-21T05:00:00Z","eventEnd":"2020-11-21T06:00:00Z"}]}]})");
    // The second on() for the list path replaces the first answer. 2020-11-21T05:00Z is 9 PM on
    // the 20th at UTC−8, and without --time-zone this run shows Nov 20.
    auto here = Run{"events", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(here.out, "\u25CB Late    \u2013  Nov 20, 2020\n");
    // The same moment is 6 AM on the 21st at CET (UTC+1). The lowercase "cet" is accepted.
    auto there = Run{"events", "--app", "1234567", "--time-zone", "cet"}.service(service).token("t").go();
    EXPECT_EQ(there.out, "\u25CB Late    \u2013  Nov 21, 2020\n");
}

// An empty list gives a sentence for people, only the header for CSV, and the service's answer
// unchanged for JSON.
TEST_F(Events, AnEmptyList) {
    FakeService service;
    service.on("GET", eventsPath).json(200, R"({"events":[]})");
    auto people = Run{"events", "list", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.out, "No in-app events yet.\n");
    auto csv = Run{"events", "list", "--app", "1234567", "-o", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Name,State,Badge,Priority,Purpose,Publishes,Starts,Ends,Countries,Event ID\n");
    auto json = Run{"events", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"events":[]})"));
}

// No token is given and no answer is registered. Exit 2, with no request at all, shows the zone is
// checked while parsing, before any sign-in.
TEST_F(Events, AZoneNoOneKnowsIsRefusedBeforeSigningIn) {
    FakeService service;
    auto result = Run{"events", "list", "--app", "1234567", "--time-zone", "Mars/Base"}.service(service).go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_NE(result.err.find("--time-zone Mars/Base isn't a time zone: Europe/Stockholm, America/New_York, CET or UTC."),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(service.requests().empty());
}

// An editable draft with three schedules, only the first dated, and two languages with cards in
// different states. It also has a missing list with a key ("somethingNew") the tool has no wording
// for.
const std::string details = R"({"event":{"eventId":"6447000001","name":"Winter Climb","state":"readyforreview",
  "badge":"challenge","priority":"high","purpose":"attractnewusers","primaryLocale":"en-US","deepLink":"myapp://climb",
  "editable":true,"schedules":[
    {"territories":["se","no"],"publishStart":"2020-11-14T08:00:00Z","eventStart":"2020-11-20T15:00:00Z","eventEnd":"2020-11-21T17:00:00Z"},
    {"territories":["us"]},{"territories":["jp"]}]},
  "localizations":[
    {"locale":"sv","name":"Vinterkl\u00e4ttring","card":{"assetId":"c1","state":"awaitingupload"}},
    {"locale":"en-US","name":"Winter Climb","shortDescription":"Reach the summit first","longDescription":"A week of climbs.",
     "card":{"assetId":"c2","state":"complete"},"details":{"assetId":"d2","video":true,"state":"processing"}}],
  "missing":["badge","card","somethingNew"]})";

// In Stockholm (UTC+1 in November), 15:00Z is 4 PM, 17:00Z on the 21st is 6 PM Saturday and 08:00Z
// publish is 9 AM. The two undated schedules become "2 more groups of countries", and "Where"
// counts se and no. "somethingNew" gets no line under App Review still needs.
TEST_F(Events, ViewShowsTheEventInTheZoneGiven) {
    FakeService service;
    service.on("GET", std::string(eventsPath) + "/6447000001").json(200, details);
    auto result =
        Run{"events", "view", "6447000001", "--app", "1234567", "--time-zone", "Europe/Stockholm"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Winter Climb                                                  6447000001\n"
                          "\n"
                          "State     \u25CF ready for review\n"
                          "Badge     challenge\n"
                          "When      Fri, Nov 20, 2020, " + pm("4:00") + " to Sat, Nov 21, 2020, " + pm("6:00") + " GMT+1\n"
                          "          and dates of their own in 2 more groups of countries\n"
                          "Promoted  from Sat, Nov 14, 2020, " + am("9:00") + " GMT+1\n"
                          "Where     2 countries\n"
                          "For       new users, high priority\n"
                          "Opens     myapp://climb\n"
                          "\n"
                          "Languages\n"
                          "  en-US  Winter Climb  primary\n"
                          "    Reach the summit first\n"
                          "    A week of climbs.\n"
                          "    Card  an image   Details page  a video, Apple processing it\n"
                          "\n"
                          "  sv     Vinterkl\u00e4ttring\n"
                          "    Card  an image, its file never sent   Details page  none yet\n"
                          "\n"
                          "App Review still needs\n"
                          "  a badge   morvu events set 'Winter Climb' --badge <badge>\n"
                          "  its card  morvu events card 'Winter Climb' <file>\n");
}

// "Winter Climb" has no "/", so its space is percent-encoded straight into the page path. next
// offers commands only for badge and card, while missing keeps all three keys exactly as sent.
TEST_F(Events, ViewJsonCarriesWhatAppReviewStillNeeds) {
    FakeService service;
    service.on("GET", std::string(eventsPath) + "/Winter%20Climb").json(200, details);
    auto result = Run{"events", "view", "Winter Climb", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const Json out = Json::parse(result.out);
    EXPECT_EQ(out["next"], (Json{{"badge", "morvu events set 'Winter Climb' --badge <badge> --app 1234567"},
                                 {"card", "morvu events card 'Winter Climb' <file> --app 1234567"}}));
    EXPECT_EQ(out["missing"], Json::parse(R"(["badge","card","somethingNew"])"));
    EXPECT_EQ(service.requests().size(), 1u) << "a reference without \"/\" goes into the path without a lookup";
}

// An editable event with no name, dates, languages or missing items. Its ID is the title, each
// absent part reads "none yet", "no dates yet" or "everyone", and the page ends with the submit
// hint.
TEST_F(Events, ViewOfAReadyDraftEndsWithHowToSubmitIt) {
    FakeService service;
    service.on("GET", std::string(eventsPath) + "/42").json(200, R"({"event":{"eventId":"42","editable":true,"schedules":[]},
        "localizations":[],"missing":[]})");
    auto result = Run{"events", "view", "42", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "42\n\n"
                          "Badge  none yet\n"
                          "When   no dates yet\n"
                          "For    everyone\n"
                          "Opens  no deep link yet\n\n"
                          "Languages\n"
                          "  none yet\n\n"
                          "Ready for App Review.\n"
                          "Next: morvu events submit 42\n");
    // The JSON next for the same page carries --app, which the people hint omits.
    auto json = Run{"events", "view", "42", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out)["next"], (Json{{"submit", "morvu events submit 42 --app 1234567"}}));
}

// Event 1 has no name and is passed over. " spring/SUMMER\t" trimmed and compared
// case-insensitively matches "Spring/Summer". Its ID "77/x" is then fetched as one segment,
// "77%2Fx".
TEST_F(Events, AReferenceWithASlashIsLookedUpByName) {
    FakeService service;
    service.on("GET", eventsPath).json(200, R"({"events":[{"eventId":"1","schedules":[]},
        {"eventId":"77/x","name":" spring/SUMMER\t","schedules":[]}]})");
    service.on("GET", std::string(eventsPath) + "/77%2Fx").json(200, R"({"event":{"eventId":"77/x","schedules":[]},
        "localizations":[],"missing":[]})");
    auto found = Run{"events", "view", "Spring/Summer", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(found.exit, 0) << found.err;
    EXPECT_EQ(service.requests("GET", std::string(eventsPath) + "/77%2Fx").size(), 1u)
        << "the service's ID stands as one segment";

    // A slashed name no listed event matches is refused with exit 7 and a pointer to the list
    // command.
    auto missing = Run{"events", "view", "Autumn/Winter", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(missing.exit, 7);
    EXPECT_EQ(missing.err, "The app has no event named Autumn/Winter: morvu events lists them.\n");
}

} // namespace EventsListViewTests
