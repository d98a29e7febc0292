/*
 * End-to-end tests run the CLI's `testers` commands against a FakeService that answers canned or
 * computed JSON and records each request. Listing follows `next` cursors page by page and prints
 * in text, CSV, Markdown or JSON. Invite looks up group names with one GET of the groups and sends
 * addresses in POSTs of at most fifty, stopping at the first failed batch. Remove and reinvite
 * send all their addresses in a single POST. Helpers build testers, pages and an invite handler,
 * and some tests use Python's csv module to write and read CSV on the other side.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::TestersTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RecordedRequest;
using morvu::test::RunResult;
using morvu::test::TempDir;
using Texts = std::vector<std::string>;

using Testers = morvu::test::ToolTest;

// The paths the fake service answers on, all for the app 1234567.
constexpr const char* testersPath = "/v1/apps/1234567/testflight/testers";
constexpr const char* groupsPath = "/v1/apps/1234567/testflight/groups";
constexpr const char* invitePath = "/v1/apps/1234567/testflight/testers/invite";
constexpr const char* removePath = "/v1/apps/1234567/testflight/testers/remove";
constexpr const char* reinvitePath = "/v1/apps/1234567/testflight/testers/reinvite";

// Four groups as the groups answer lists them. Names are looked up without regard to case, and
// each name resolves to the groupId that invite sends.
const std::string groups = R"({"groups": [
    {"groupId": "g-beta", "name": "Beta"}, {"groupId": "g-friends", "name": "Friends"},
    {"groupId": "g-alpha", "name": "Alpha"}, {"groupId": "g-team", "name": "Team", "internal": true}]})";

// Runs morvu with the words, for the app 1234567, against the service.
RunResult tool(const FakeService& service, std::vector<std::string> words, const std::filesystem::path& cwd = {}) {
    // --app is appended after the words. A non-empty cwd lets a relative --csv path resolve inside
    // a TempDir.
    words.insert(words.end(), {"--app", "1234567"});
    morvu::test::Run run(words);
    run.service(service).token("t");
    if (!cwd.empty()) run.cwd(cwd);
    return run.go();
}

// One tester's object on the wire.
Json tester(std::string id, std::optional<std::string> email, Texts groupIds, std::optional<std::string> first = {},
            std::optional<std::string> last = {}, std::optional<std::string> state = {}) {
    // publicLink is true exactly when no email is given. sessions is always 3. Each optional field
    // is set only when it has a value.
    Json t{{"testerId", id}, {"groupIds", groupIds}, {"sessions", 3}, {"publicLink", !email}};
    if (email) t["email"] = *email;
    if (first) t["firstName"] = *first;
    if (last) t["lastName"] = *last;
    if (state) t["state"] = *state;
    return t;
}

// The app's groups as the testers answer lists them, each with its tester count.
Json countedGroups() {
    // Each group gets a tester count of 2, as the testers answer carries counts.
    Json list = Json::parse(groups)["groups"];
    for (auto& group : list) group["testers"] = 2;
    return list;
}

// A testers answer of one page.
std::string page(Json testers, std::optional<std::string> next = {}, Json groupList = countedGroups()) {
    // total is the size of this page alone. next is set only when a cursor is given, and the
    // default group list lets most tests ignore groups.
    Json p{{"filter", "all"}, {"groups", groupList}, {"testers", testers}, {"total", testers.size()}};
    if (next) p["next"] = *next;
    return p.dump();
}

// Invites are taken at once; the answer names what was invited.
void acceptingInvites(FakeService& service) {
    // Answers waits:false and lists every sent email as invited, with nothing refused, whatever
    // the batch holds.
    service.on("POST", invitePath).handler([](const RecordedRequest& request, httplib::Response& response) {
        const Json body = request.json();
        Json invited = Json::array();
        for (const auto& t : body["testers"]) invited.push_back(t["email"]);
        response.set_content(Json{{"waits", false}, {"result", {{"invited", invited}}}}.dump(), "application/json");
    });
}

// Gives one invite request's addresses in the order they were sent.
Texts emailsOf(const RecordedRequest& request) {
    const Json body = request.json();
    Texts out;
    for (const auto& t : body["testers"]) out.push_back(t["email"]);
    return out;
}

// t1 carries g-gone, which no group list names, so printed group names must skip it. t2 and t4
// have no email, as public-link testers. t3's email starts with =, and its last name holds a quote
// and a comma, which CSV must guard and quote. t4 has no state.
const Json team = Json::array({
    tester("t1", "ada@example.com", {"g-beta", "g-friends", "g-gone"}, "Ada", "Lovelace", "installed"),
    tester("t2", std::nullopt, {"g-beta"}, std::nullopt, std::nullopt, "accepted"),
    tester("t3", "=cmd@example.com", {"g-alpha"}, std::nullopt, "O\"Brien, Jr", "notinvited"),
    tester("t4", std::nullopt, {}, "Pub", std::nullopt),
});

} // namespace

// ---- list

TEST_F(Testers, ListsEveryPageInFourForms) {
    FakeService service;
    // the first page names no group, so the names come from the second
    service.on("GET", testersPath)
        .json(200, page(Json::array({team[0]}), "c2", Json::array()))
        .then()
        .json(200, page(Json::array({team[1], team[2]}), "c3"))
        .then()
        .json(200, page(Json::array({team[3]}), std::nullopt, Json::array({{{"groupId", "g-beta"}, {"name", "Other"}, {"testers", 1}}})));

    // Text output joins the three pages. The third page names g-beta "Other", yet Beta is still
    // printed, so a group keeps the name it first got. An empty name shows an en dash, notinvited
    // prints as "not invited", and t4, with no state, gets the hollow mark.
    auto people = tool(service, {"testers"});
    ASSERT_EQ(people.exit, 0) << people.err;
    EXPECT_EQ(people.out, "\u25CF ada@example.com   Ada Lovelace  installed    Beta, Friends\n"
                          "\u25CF public link       \u2013             accepted     Beta\n"
                          "\u25CF =cmd@example.com  O\"Brien, Jr   not invited  Alpha\n"
                          "\u25CB public link       Pub\n");
    // Each page's query keeps filter=all and adds the cursor from the page before it.
    auto pages = service.requests("GET", testersPath);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].rawQuery, "filter=all");
    EXPECT_EQ(pages[1].rawQuery, "filter=all&cursor=c2");
    EXPECT_EQ(pages[2].rawQuery, "filter=all&cursor=c3");

    // the other forms, from one page of the same testers
    service.on("GET", testersPath).json(200, page(team));
    // CSV leaves out the testers who have no email and says so on stderr. Groups are joined with
    // ;, the quoted last name doubles its quote, and a cell starting with = gets an apostrophe in
    // front.
    auto csv = tool(service, {"testers", "list", "--output", "csv"});
    ASSERT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(csv.out, "First Name,Last Name,Email,Groups\n"
                       "Ada,Lovelace,ada@example.com,Beta;Friends\n"
                       ",\"O\"\"Brien, Jr\",'=cmd@example.com,Alpha\n");
    EXPECT_EQ(csv.err, "Left out: 2 testers from the public link, who have no email.\n");

    // Markdown keeps every tester, and the public-link ones get empty cells.
    auto md = tool(service, {"testers", "--output", "md"});
    ASSERT_EQ(md.exit, 0) << md.err;
    EXPECT_NE(md.out.find("| First Name | Last Name | Email | Groups | State |"), std::string::npos) << md.out;
    EXPECT_NE(md.out.find("| Ada | Lovelace | ada@example.com | Beta, Friends | installed |"), std::string::npos) << md.out;
    EXPECT_NE(md.out.find("| Pub |  |  |  |  |"), std::string::npos) << md.out;

    // JSON keeps only testerId, the names, email and state, and drops groupIds, sessions and
    // publicLink.
    auto json = tool(service, {"testers", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"testers": [
        {"testerId": "t1", "firstName": "Ada", "lastName": "Lovelace", "email": "ada@example.com", "state": "installed"},
        {"testerId": "t2", "state": "accepted"},
        {"testerId": "t3", "lastName": "O\"Brien, Jr", "email": "=cmd@example.com", "state": "notinvited"},
        {"testerId": "t4", "firstName": "Pub"}]})"));
    auto output = tool(service, {"testers", "list", "--output", "json"});
    // --output json and --json print the same bytes.
    EXPECT_EQ(output.out, json.out);
}

TEST_F(Testers, AnAppWithoutTesters) {
    FakeService service;
    // An empty app prints a sentence for people, a CSV with only its header and no left-out note,
    // and an empty array in JSON.
    service.on("GET", testersPath).json(200, page(Json::array()));
    EXPECT_EQ(tool(service, {"testers", "list"}).out, "No testers yet.\n");
    auto csv = tool(service, {"testers", "list", "--output", "csv"});
    EXPECT_EQ(csv.out, "First Name,Last Name,Email,Groups\n");
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(Json::parse(tool(service, {"testers", "--json"}).out), Json::parse(R"({"testers": []})"));
}

TEST_F(Testers, ListsOneGroupByItsName) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groups);
    service.on("GET", testersPath).json(200, page(Json::array({team[0]})));
    // "friends" typed in lowercase still finds Friends, and that group's id becomes the filter in
    // place of all.
    auto one = tool(service, {"testers", "--group", "friends"});
    ASSERT_EQ(one.exit, 0) << one.err;
    EXPECT_EQ(service.requests("GET", testersPath).at(0).rawQuery, "filter=g-friends");

    auto none = tool(service, {"testers", "list", "--group", "Nobody"});
    // An unknown group exits 7 after the groups are read, and no testers request is sent.
    EXPECT_EQ(none.exit, 7) << none.err;
    EXPECT_EQ(service.requests("GET", testersPath).size(), 1u) << "no testers read for an unknown group";
}

TEST_F(Testers, AFailedPageFailsTheWholeList) {
    FakeService service;
    // The second page has no testers member, so the run exits 9 and prints nothing, not even the
    // first page.
    service.on("GET", testersPath).json(200, page(Json::array({team[0]}), "c2")).then().json(200, R"({"groups": []})");
    auto failed = tool(service, {"testers"});
    EXPECT_EQ(failed.exit, 9);
    EXPECT_EQ(failed.out, "");
}

TEST_F(Testers, ACursorMetBeforeEndsTheList) {
    // A service that sends a cursor again would be read forever: the list ends as an answer this
    // CLI doesn't expect, and nothing is printed.
    const std::vector<Texts> cursors{{"c2", "c2"}, {"c2", "c3", "c2"}};
    // {c2,c2} repeats a cursor at once. {c2,c3,c2} repeats one after another cursor came between,
    // so the check must remember every cursor seen, not just the last one.
    for (const auto& sequence : cursors) {
        FakeService service;
        auto& route = service.on("GET", testersPath);
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (i > 0) route.then();
            route.json(200, page(Json::array({team[0]}), sequence[i]));
        }
        auto looped = Run{"testers", "--app", "1234567"}.service(service).token("t").timeLimit(std::chrono::seconds(20)).go();
        EXPECT_EQ(looped.exit, 9) << sequence.size();
        EXPECT_EQ(looped.err, "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.\n");
        EXPECT_EQ(looped.out, "");
        // The run stops at the page that returns a cursor already seen. For {c2,c2} that means one
        // request with no cursor and one with cursor=c2: two in all.
        EXPECT_EQ(service.requests("GET", testersPath).size(), sequence.size()) << "each cursor asked for once";
    }
}

TEST_F(Testers, TesterWrittenTextIsHarmlessForPeopleAndKeptForPrograms) {
    FakeService service;
    // The name holds escape and bell control characters among printable text.
    const std::string name = "Eve\x1b]0;pwned\x07\x1b[2J";
    service.on("GET", testersPath)
        .json(200, page(Json::array({tester("t1", "eve@example.com", {"g-beta"}, name, std::nullopt, "invited")})));
    auto people = tool(service, {"testers"});
    // Text for people drops the escape and bell bytes but keeps the printable characters between
    // them. JSON and CSV keep the name byte for byte.
    EXPECT_EQ(people.out.find('\x1b'), std::string::npos) << people.out;
    EXPECT_NE(people.out.find("Eve]0;pwned[2J"), std::string::npos) << people.out;
    auto json = tool(service, {"testers", "--json"});
    EXPECT_EQ(Json::parse(json.out)["testers"][0]["firstName"], name);
    auto csv = tool(service, {"testers", "--output", "csv"});
    EXPECT_NE(csv.out.find(name), std::string::npos);
}

// ---- invite

TEST_F(Testers, InvitesInBatchesOfFifty) {
    // 120 addresses go out as 50, 50 and 20, all to g-beta. The groups are read once for the three
    // batches.
    FakeService service;
    service.on("GET", groupsPath).json(200, groups);
    acceptingInvites(service);
    std::vector<std::string> words{"testers", "invite", "--group", "Beta"};
    Texts all;
    for (int i = 0; i < 120; ++i) all.push_back("t" + std::to_string(i) + "@example.com");
    words.insert(words.end(), all.begin(), all.end());

    auto run = tool(service, words);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "\u2713 Invited 50 testers to \"Beta\". Apple emails each their invite.\n"
                       "\u2713 Invited 50 testers to \"Beta\". Apple emails each their invite.\n"
                       "\u2713 Invited 20 testers to \"Beta\". Apple emails each their invite.\n");
    auto sent = service.requests("POST", invitePath);
    ASSERT_EQ(sent.size(), 3u);
    Texts got;
    for (const auto& request : sent) {
        EXPECT_EQ(request.json()["groups"], Json::array({"g-beta"}));
        auto emails = emailsOf(request);
        got.insert(got.end(), emails.begin(), emails.end());
    }
    EXPECT_EQ(emailsOf(sent[2]).size(), 20u);
    // Batching neither reorders nor drops nor repeats an address.
    EXPECT_EQ(got, all) << "every address once, in gathering order";
    EXPECT_EQ(service.requests("GET", groupsPath).size(), 1u);
}

TEST_F(Testers, InviteSortsGroupsAndSaysWhatWasRefused) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groups);
    service.on("POST", invitePath)
        .json(200, R"({"waits": false, "result": {"invited": ["a@example.com", "c@example.com"],
                       "refused": [{"email": "b@privaterelay.appleid.com", "reason": "Hide My Email can't get invites."}]}})");
    // Groups are sent sorted by id and named sorted in the line (Alpha and Beta), and --first-name
    // goes on every address. The line counts the 3 sent even though the answer lists 2 as invited,
    // and each refused address gets its own ✗ line with the service's reason.
    auto run = tool(service, {"testers", "invite", "a@example.com", "b@privaterelay.appleid.com", "c@example.com",
                              "--group", "Beta", "--group", "Alpha", "--first-name", "Ann"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "\u2713 Invited 3 testers to \"Alpha\" and \"Beta\". Apple emails each their invite.\n"
                       "\u2717 b@privaterelay.appleid.com: Hide My Email can't get invites.\n");
    const auto body = service.requests("POST", invitePath).at(0).json();
    EXPECT_EQ(body["groups"], Json::array({"g-alpha", "g-beta"}));
    EXPECT_EQ(body["testers"][1], Json::parse(R"({"email": "b@privaterelay.appleid.com", "firstName": "Ann"})"));

    // JSON: the answer itself, no refusal lines
    auto json = tool(service, {"testers", "invite", "a@example.com", "--group", "Beta", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out)["result"]["refused"][0]["email"], "b@privaterelay.appleid.com");
    EXPECT_EQ(json.out.find("\u2717"), std::string::npos);
}

TEST_F(Testers, InviteDryRunPlansEveryBatch) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groups);
    service.on("POST", invitePath).json(200, R"({"waits": true})");
    std::vector<std::string> words{"testers", "invite", "--group", "Beta", "--dry-run"};
    // 51 addresses make two batches, each sent with dryRun=true. A waits:true answer turns into
    // the line saying the change would wait for approval.
    for (int i = 0; i < 51; ++i) words.push_back("t" + std::to_string(i) + "@example.com");
    auto run = tool(service, words);
    ASSERT_EQ(run.exit, 0) << run.err;
    auto sent = service.requests("POST", invitePath);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent) EXPECT_EQ(request.query("dryRun"), "true");
    EXPECT_EQ(run.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n"
                       "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
}

TEST_F(Testers, InviteStopsAtTheFirstFailedBatch) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groups);
    // The second batch gets 429. The first batch's line stays printed, the run exits nonzero, and
    // the third batch is never sent.
    service.on("POST", invitePath)
        .json(200, R"({"waits": false, "result": {}})")
        .then()
        .json(429, R"({"error": "quota", "message": "50 invites a day."})");
    std::vector<std::string> words{"testers", "invite", "--group", "Beta"};
    for (int i = 0; i < 120; ++i) words.push_back("t" + std::to_string(i) + "@example.com");
    auto run = tool(service, words);
    EXPECT_NE(run.exit, 0);
    EXPECT_EQ(run.out, "\u2713 Invited 50 testers to \"Beta\". Apple emails each their invite.\n");
    EXPECT_EQ(service.requests("POST", invitePath).size(), 2u) << "no batch after the failed one";
}

TEST_F(Testers, InviteWaitsForApprovalAndThenSaysItsLine) {
    FakeService service;
    TempDir dir;
    service.on("GET", groupsPath).json(200, groups);
    const std::string expires = Answers::inAnHour();
    service.on("POST", invitePath).json(200, Answers::heldForApproval(expires));
    // The plan read after approval reports applied and lists a refusal.
    service.on("GET", Answers::planPath())
        .json(200, Json{{"id", Answers::planId}, {"state", "applied"}, {"expiresAt", expires},
                        {"result", {{"refused", {{{"email", "a@example.com"}, {"reason", "No."}}}}}}}.dump());
    auto run = morvu::test::Run{"testers", "invite", "a@example.com", "--group", "Beta", "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .env("MORVU_CLOCK_PAUSES", (dir.path() / "pauses").string())
                   .go();
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("\u25CF Waiting for your approval in the morvu app"), std::string::npos) << run.out;
    // A single address is named in the line instead of counted, and the plan's refusal prints no ✗
    // line.
    EXPECT_TRUE(run.out.ends_with("\u2713 Invited a@example.com to \"Beta\". Apple emails the invite.\n")) << run.out;
    EXPECT_EQ(run.out.find("\u2717"), std::string::npos) << "an approved batch's answer is the plan's";
}

TEST_F(Testers, InviteRefusesBadInputBeforeSendingAnything) {
    FakeService service;
    TempDir dir;
    service.on("GET", groupsPath).json(200, groups);
    acceptingInvites(service);
    dir.write("no-group.csv", "Ann,Lee,ann@example.com,Beta\nBob,Ray,bob@example.com\n");
    // The lone byte \xEB makes this file invalid as UTF-8.
    dir.write("latin1.csv", "Zo\xEB,Lee,zoe@example.com,Beta\n");
    // The quote opened before the email never closes, so the rest of the file would be one cell.
    dir.write("open.csv", "Ann,Lee,\"ann@example.com,Beta\nBob,Ray,bob@example.com,Beta\n");
    // The header has no email column, so its first row is refused.
    dir.write("no-address.csv", "First Name,Last Name,Groups\nAnn,Lee,Beta\n");
    dir.write("unknown.csv", "Ann,Lee,ann@example.com,Gamma\n");
    std::string huge;
    while (huge.size() <= (std::size_t{8} << 20)) huge += "x\n";
    dir.write("huge.csv", huge);

    struct Case {
        std::vector<std::string> words;
        int exit;
        std::string message;
    };
    // Exit 2 is for missing arguments or a missing group, 1 for a file that can't be read or used,
    // and 7 for an unknown group. remove and reinvite go through the same input checks.
    const std::vector<Case> cases{
        {{"testers", "invite", "--group", "Beta"}, 2, "Give their email addresses, or --csv."},
        {{"testers", "invite", "--csv", "no-group.csv"}, 2, "bob@example.com has no group: give --group."},
        {{"testers", "invite", "--csv", "latin1.csv", "--group", "Beta"}, 1, "latin1.csv isn't UTF-8 text. Save it as UTF-8 and try again."},
        {{"testers", "invite", "--csv", "open.csv"}, 1, "Row 1 opens a quote that never closes."},
        {{"testers", "invite", "--csv", "no-address.csv"}, 1, "Row 1 has no email: First Name,Last Name,Groups"},
        {{"testers", "invite", "--csv", "missing.csv"}, 1, "missing.csv"},
        {{"testers", "invite", "--csv", "unknown.csv"}, 7, "Gamma"},
        {{"testers", "invite", "--csv", "huge.csv", "--group", "Beta"}, 1,
         "huge.csv is larger than 8 MiB, far more than a list of testers takes. Check that it's the right file."},
        {{"testers", "remove", "--csv", "latin1.csv"}, 1, "latin1.csv isn't UTF-8 text."},
        {{"testers", "reinvite"}, 2, "Give their email addresses, or --csv."},
    };
    for (const auto& c : cases) {
        auto run = tool(service, c.words, dir.path());
        EXPECT_EQ(run.exit, c.exit) << c.words[2] << " " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // No case sends a POST. Any request made is a GET.
    for (const auto& request : service.requests()) EXPECT_EQ(request.method, "GET") << request.path;
    EXPECT_EQ(service.requests("GET", groupsPath).size(), 2u) << "only the unknown-group and no-group runs read the groups";
}

TEST_F(Testers, AnAddressGivenTwiceGoesTwice) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groups);
    acceptingInvites(service);
    // Addresses are not trimmed, lowercased or deduplicated: all four go in one request exactly as
    // typed.
    auto run = tool(service, {"testers", "invite", "A@Example.com", "a@example.com", " a@example.com", "A@Example.com",
                              "--group", "Beta"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(emailsOf(service.requests("POST", invitePath).at(0)),
              (Texts{"A@Example.com", "a@example.com", " a@example.com", "A@Example.com"}));
}

// ---- the CSV leaving and coming back

TEST_F(Testers, TheListsCsvComesBackThroughInvite) {
    FakeService service;
    TempDir dir;
    service.on("GET", testersPath).json(200, page(team));
    service.on("GET", groupsPath).json(200, groups);
    acceptingInvites(service);

    // The list's CSV is written to a file and invited back. Public-link testers are absent from
    // it, and each tester's group set goes in a request of its own.
    auto list = tool(service, {"testers", "--output", "csv"});
    ASSERT_EQ(list.exit, 0) << list.err;
    dir.write("testers.csv", list.out);
    auto invite = tool(service, {"testers", "invite", "--csv", "testers.csv"}, dir.path());
    ASSERT_EQ(invite.exit, 0) << invite.err;
    auto sent = service.requests("POST", invitePath);
    ASSERT_EQ(sent.size(), 2u);
    // Raw bodies are compared, so the key order (groups, then testers; email before the names) is
    // fixed. The apostrophe before =cmd is dropped when the file is read back.
    EXPECT_EQ(sent[0].body, R"({"groups":["g-beta","g-friends"],"testers":[)"
                            R"({"email":"ada@example.com","firstName":"Ada","lastName":"Lovelace"}]})");
    EXPECT_EQ(sent[1].body, R"({"groups":["g-alpha"],"testers":[{"email":"=cmd@example.com","lastName":"O\"Brien, Jr"}]})");
    EXPECT_EQ(invite.out, "\u2713 Invited ada@example.com to \"Beta\" and \"Friends\". Apple emails the invite.\n"
                          "\u2713 Invited =cmd@example.com to \"Alpha\". Apple emails the invite.\n");

    // Python's csv module reads the same cells (the formula guard stays a cell's first character)
    auto python = morvu::test::Run{"-c", "import csv,sys,json; print(json.dumps(list(csv.reader(sys.stdin))))"}
                      .program("python3")
                      .input(list.out)
                      .go();
    ASSERT_EQ(python.exit, 0) << python.err;
    EXPECT_EQ(Json::parse(python.out), Json::parse(R"([
        ["First Name", "Last Name", "Email", "Groups"],
        ["Ada", "Lovelace", "ada@example.com", "Beta;Friends"],
        ["", "O\"Brien, Jr", "'=cmd@example.com", "Alpha"]])"));
}

TEST_F(Testers, ReadsASpreadsheetsCsv) {
    FakeService service;
    TempDir dir;
    service.on("GET", groupsPath).json(200, groups);
    acceptingInvites(service);
    // Written by Python's csv module as a spreadsheet writes: every cell quoted, CRLF line ends,
    // a byte-order mark, and a cell holding a comma, a quote and a line end.
    auto python = morvu::test::Run{"-c", R"(import csv, sys
sys.stdout.reconfigure(newline='')
sys.stdout.write('\ufeff')
w = csv.writer(sys.stdout, quoting=csv.QUOTE_ALL, lineterminator='\r\n')
w.writerow(['First Name', 'Last Name', 'Email', 'Groups'])
w.writerow(['Ann "Annie"', 'Lee, Jr', 'ann@example.com', 'Beta; Friends'])
w.writerow(['Multi\nLine', '', 'ml@example.com', ''])
w.writerow(['', '', '', ''])
w.writerow(['Bob', 'Ray', 'bob@example.com', 'alpha'])
)"}.program("python3").go();
    ASSERT_EQ(python.exit, 0) << python.err;
    ASSERT_NE(python.out.find("\r\n"), std::string::npos);
    dir.write("sheet.csv", python.out);

    // --group Team applies only to rows whose Groups cell is empty. "Beta; Friends" splits on ;
    // into Beta and Friends, the multi-line row falls back to g-team, the all-empty row is
    // skipped, and lowercase alpha finds Alpha. The byte-order mark and the header row are never
    // sent.
    auto run = tool(service, {"testers", "invite", "--csv", "sheet.csv", "--group", "Team"}, dir.path());
    ASSERT_EQ(run.exit, 0) << run.err;
    auto sent = service.requests("POST", invitePath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"groups": ["g-beta", "g-friends"], "testers": [
        {"email": "ann@example.com", "firstName": "Ann \"Annie\"", "lastName": "Lee, Jr"}]})"));
    EXPECT_EQ(sent[1].json(), Json::parse(R"({"groups": ["g-team"], "testers": [
        {"email": "ml@example.com", "firstName": "Multi\nLine"}]})"));
    EXPECT_EQ(sent[2].json(), Json::parse(R"({"groups": ["g-alpha"], "testers": [
        {"email": "bob@example.com", "firstName": "Bob", "lastName": "Ray"}]})"));

    // Another column order in the header: columns are taken by position, never by header text,
    // so a sheet with the address first is refused on its first row rather than misread.
    auto reordered = morvu::test::Run{"-c", R"(import csv, sys
w = csv.writer(sys.stdout, quoting=csv.QUOTE_ALL, lineterminator='\r\n')
w.writerow(['Email', 'First Name', 'Last Name', 'Groups'])
w.writerow(['ann@example.com', 'Ann', 'Lee', 'Beta'])
)"}.program("python3").go();
    dir.write("reordered.csv", reordered.out);
    auto refused = tool(service, {"testers", "invite", "--csv", "reordered.csv"}, dir.path());
    EXPECT_EQ(refused.exit, 1);
    // Rows are counted from the header, so the first row of data is Row 2.
    EXPECT_NE(refused.err.find("Row 2 has no email: ann@example.com,Ann,Lee,Beta"), std::string::npos) << refused.err;
    // The refusal sends nothing, so only the three POSTs from before are recorded.
    EXPECT_EQ(service.requests("POST", invitePath).size(), 3u);
}

// ---- remove and reinvite

TEST_F(Testers, RemoveAndReinviteSendEveryAddressAtOnce) {
    FakeService service;
    TempDir dir;
    service.on("POST", removePath).json(200, R"({"waits": false})");
    service.on("POST", reinvitePath).json(200, R"({"waits": false, "done": 2})");
    dir.write("t.csv", "Ann,Lee,ann@example.com,Beta\n\n\"b@example.com\"\n");

    auto one = tool(service, {"testers", "remove", "ada@example.com"});
    ASSERT_EQ(one.exit, 0) << one.err;
    EXPECT_EQ(one.out, "\u2713 Removed ada@example.com from every group of this app's TestFlight.\n"
                       "Their testing of your other apps stays.\n");

    // Addresses on the command line come before those from the file, so three addresses go in the
    // second remove request.
    auto csv = tool(service, {"testers", "remove", "X@Example.com", "--csv", "t.csv"}, dir.path());
    ASSERT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(csv.out, "\u2713 Removed 3 testers from every group of this app's TestFlight.\n"
                       "Their testing of your other apps stays.\n");
    EXPECT_EQ(service.requests("POST", removePath).at(1).json(),
              Json::parse(R"({"emails": ["X@Example.com", "ann@example.com", "b@example.com"]})"));

    // Reinvite sends a repeated address twice, as typed.
    auto again = tool(service, {"testers", "reinvite", "a@example.com", "a@example.com"});
    ASSERT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(again.out, "\u2713 Asked Apple to email 2 testers their invites again.\n");
    EXPECT_EQ(service.requests("POST", reinvitePath).at(0).json(), Json::parse(R"({"emails": ["a@example.com", "a@example.com"]})"));

    auto json = tool(service, {"testers", "reinvite", "a@example.com", "--json"});
    // With --json the reinvite answer is printed unchanged.
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"waits": false, "done": 2})"));

    auto dry = tool(service, {"testers", "remove", "a@example.com", "--dry-run"});
    // A dry run sends dryRun=true and answers with the dry-run line.
    EXPECT_EQ(dry.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests("POST", removePath).back().query("dryRun"), "true");
}

TEST_F(Testers, ADeniedRemovalSaysNothingWentThrough) {
    FakeService service;
    TempDir dir;
    // The removal is held for approval, and the plan it waits on comes back denied.
    Answers::holdForApproval(service, "POST", removePath, {"denied"});
    auto run = morvu::test::Run{"testers", "remove", "a@example.com", "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .env("MORVU_CLOCK_PAUSES", (dir.path() / "pauses").string())
                   .go();
    // A denied removal exits 5 and prints no ✓ line, since nothing was removed.
    EXPECT_EQ(run.exit, 5) << run.err;
    EXPECT_EQ(run.out.find("\u2713"), std::string::npos) << run.out;
}

} // namespace morvu::TestersTests
