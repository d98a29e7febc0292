/*
 * Tests how AppChoice turns what a user typed into an App Store app ID. appStoreID alone accepts
 * long numeric text. match chooses from a list of apps: exact ID or bundle ID first, then whole or
 * leading name with case and accents ignored. resolve combines these with a morvu.json link file
 * found above the given folder and, only when needed, a GET /v1/apps request through Client to a
 * FakeService. Failures are CLIErrors, and the tests compare their exit code and description as
 * one string.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Apps/AppChoice.h"
#include "MorvuCLI/Service/Client.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"

namespace AppChoiceTests {

namespace fs = std::filesystem;
using namespace morvu;
using test::FakeService;

namespace {

// Builds an App with only the three fields that matching reads; every other field keeps its
// default.
App app(std::int64_t id, std::string name, std::string bundleId) {
    App a;
    a.id = id;
    a.name = std::move(name);
    a.bundleId = std::move(bundleId);
    return a;
}

// The failure `fn` throws, as "<exit code> <description>".
template <class Fn> std::string failure(Fn fn) {
    try {
        fn();
    } catch (const CLIError& e) {
        // Only CLIError is caught, so any other exception still fails the test.
        return std::to_string(e.exitCode()) + " " + e.description();
    }
    return "(no failure)";
}

// Both arrays are present because decoding an app without them fails the whole list, as the last
// test here shows.
std::string appJson(std::int64_t id, const std::string& name, const std::string& bundleId) {
    return Json{{"id", id}, {"name", name}, {"bundleId", bundleId}, {"appReview", Json::array()},
                {"waitingRelease", Json::array()}}
        .dump();
}

std::string appList(const std::vector<std::string>& apps) {
    std::string out = R"({"apps":[)";
    // Joins the entries with commas, so an empty vector gives {"apps":[]}.
    for (size_t i = 0; i < apps.size(); ++i) out += (i ? "," : "") + apps[i];
    return out + "]}";
}

} // namespace

TEST(AppChoiceID, SixCharactersThatReadWholeAsA64BitInteger) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> id;
    };
    // Worked cases: "+12345" is six characters counting its sign and passes, while "12345" is five
    // and fails. "0123456" counts its leading zero. 9223372036854775808 is one past INT64_MAX and
    // fails rather than wrapping.
    const Case cases[] = {
        {"1234567", 1234567},
        {"123456", 123456},
        {"12345", std::nullopt}, // too short: a name or a bundle ID could look like it
        {"+12345", 12345},
        {"-12345", -12345},
        {"0123456", 123456},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"123456789012345678901", std::nullopt},
        {" 123456", std::nullopt},
        {"123456 ", std::nullopt},
        {"123 456", std::nullopt},
        {"+-12345", std::nullopt},
        {"++12345", std::nullopt},
        {"------", std::nullopt},
        {"12345a", std::nullopt},
        {"0x12345", std::nullopt},
        {"\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94\xef\xbc\x95\xef\xbc\x96", std::nullopt}, // full-width
    };
    for (const auto& c : cases) EXPECT_EQ(AppChoice::appStoreID(c.text), c.id) << "text: " << c.text;
}

TEST(AppChoiceMatch, ExactIDOrBundleIDFirstInListOrder) {
    const std::vector<App> apps{app(1, "Harbor", "com.example.harbor"), app(2, "Harvest", "com.example.harvest"),
                                app(3, "Twin", "com.example.harvest"), app(4, "Numbers", "42"),
                                app(42, "Answer", "com.example.answer")};
    // The exact pass walks the list in order and checks each app's ID and bundle ID before moving
    // on, so "42" stops at app 4's bundle ID before reaching app 42.
    EXPECT_EQ(AppChoice::match("2", apps).name, "Harvest");
    EXPECT_EQ(AppChoice::match("com.example.harvest", apps).id, 2) << "the first of two with one bundle ID";
    EXPECT_EQ(AppChoice::match("42", apps).id, 4) << "an earlier app's bundle ID before a later app's ID";
    // The exact pass is case-sensitive, and a bundle ID is no name.
    EXPECT_EQ(failure([&] { AppChoice::match("COM.EXAMPLE.HARBOR", apps); }),
              "7 None of your apps this sign-in covers is COM.EXAMPLE.HARBOR.");
}

TEST(AppChoiceMatch, WholeNameBeforePrefixIgnoringCaseAndAccents) {
    const std::vector<App> apps{app(1, "Harbor", "a"), app(2, "Harbor Lights", "b"), app(3, "Harvest", "c"),
                                app(4, "Café", "d"), app(5, "cafe", "e"), app(6, "Ångström Notes", "f")};
    // "harbor" equals a whole name, so the prefix match with Harbor Lights never comes into play;
    // "HARBOR L" and "harv" are each the prefix of exactly one name.
    EXPECT_EQ(AppChoice::match("harbor", apps).id, 1);
    EXPECT_EQ(AppChoice::match("HARBOR L", apps).id, 2);
    EXPECT_EQ(AppChoice::match("harv", apps).id, 3);
    // Folding removes accents and case from both the query and the names, whether the accents are
    // precomposed or decomposed.
    EXPECT_EQ(AppChoice::match("angstrom", apps).id, 6);
    EXPECT_EQ(AppChoice::match("A\xcc\x8angstro\xcc\x88m notes", apps).id, 6) << "decomposed accents";
    // An ambiguous text exits with 1 and names each candidate with its ID, in list order. "CAFE"
    // equals two names once folded, so a whole-name tie is ambiguous too. No match, an empty text
    // or an empty list exits with 7.
    EXPECT_EQ(failure([&] { AppChoice::match("Har", apps); }),
              "1 Har could be Harbor (1) or Harbor Lights (2) or Harvest (3). Use its App Store ID.");
    EXPECT_EQ(failure([&] { AppChoice::match("CAFE", apps); }),
              "1 CAFE could be Café (4) or cafe (5). Use its App Store ID.");
    EXPECT_EQ(failure([&] { AppChoice::match("Harbors", apps); }),
              "7 None of your apps this sign-in covers is Harbors.");
    EXPECT_EQ(failure([&] { AppChoice::match("", apps); }), "7 None of your apps this sign-in covers is .");
    EXPECT_EQ(failure([&] { AppChoice::match("x", {}); }), "7 None of your apps this sign-in covers is x.");
}

TEST(AppChoiceMatch, CanonicallyEquivalentBundleIDsAreEqual) {
    const std::vector<App> apps{app(1, "One", "com.example.caf\xc3\xa9")};
    // A precomposed é in the app and e plus a combining acute in the query compare equal, so
    // bundle IDs are compared after canonical normalisation.
    EXPECT_EQ(AppChoice::match("com.example.cafe\xcc\x81", apps).id, 1);
}

TEST(AppChoiceMatch, ServiceNamesLoseControlCharactersInMessages) {
    const std::vector<App> apps{app(1, "Tide\x1b[31m", "a"), app(2, "Tides\xc2\x9b", "b")};
    // The ESC byte is removed from the first name, leaving [31m, and the two bytes after Tides are
    // dropped.
    EXPECT_EQ(failure([&] { AppChoice::match("tid", apps); }),
              "1 tid could be Tide[31m (1) or Tides (2). Use its App Store ID.");
}

// Each test gets a fresh fake service, a temporary folder to act as the repository, and a Client
// pointed at the service's URL.
class AppChoiceResolve : public ::testing::Test {
protected:
    FakeService service;
    test::TempDir dir;
    Client client{std::string("t0ken"), service.url()};

    // Stubs the list answer; a later call for the same route replaces it, which the last test
    // relies on.
    void apps(const std::vector<std::string>& list) { service.on("GET", "/v1/apps").json(200, appList(list)); }
    size_t requests() const { return service.requests().size(); }
};

TEST_F(AppChoiceResolve, AnAppStoreIDNeedsNoRequestAndNoLinkFile) {
    // The unreadable morvu.json shows that text long enough to be an ID never opens the link file.
    dir.write("morvu.json", "not json");
    EXPECT_EQ(AppChoice::resolve("1234567", client, dir.path()), 1234567);
    EXPECT_EQ(AppChoice::resolve("-12345", client, dir.path()), -12345);
    EXPECT_EQ(requests(), 0u);
}

TEST_F(AppChoiceResolve, TheLinkFileDecidesWithoutTextOrForItsBundleID) {
    dir.write("morvu.json", R"({"appId": 777, "bundleId": "com.example.harbor"})");
    // Resolving from App/Sources finds morvu.json two folders up, so the link file is looked for
    // in parent folders too.
    auto deep = dir.path() / "App" / "Sources";
    fs::create_directories(deep);
    EXPECT_EQ(AppChoice::resolve(std::nullopt, client, deep), 777);
    // Text equal to the link's bundle ID returns its appId with no request, just as no text does.
    EXPECT_EQ(AppChoice::resolve("com.example.harbor", client, deep), 777);
    EXPECT_EQ(requests(), 0u);

    // Another letter case is not the link's bundle ID: the list decides, by name.
    apps({appJson(1, "COM.EXAMPLE.HARBOR", "com.example.harbor")});
    EXPECT_EQ(AppChoice::resolve("COM.EXAMPLE.HARBOR", client, deep), 1);
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(service.requests()[0].method, "GET");
    EXPECT_EQ(service.requests()[0].path, "/v1/apps");
    // A single plain list request, with no query string.
    EXPECT_EQ(service.requests()[0].rawQuery, "");

    // An empty text names nothing, also in a linked repository.
    EXPECT_EQ(failure([&] { AppChoice::resolve("", client, deep); }), "7 None of your apps this sign-in covers is .");
}

TEST_F(AppChoiceResolve, ABrokenLinkFileFailsEvenForANamedApp) {
    // An empty link file can't be read. It fails with exit 1 and its path before the list is
    // fetched, even though Harbor would match.
    dir.write("morvu.json", "");
    apps({appJson(1, "Harbor", "com.example.harbor")});
    EXPECT_EQ(failure([&] { AppChoice::resolve("Harbor", client, dir.path()); }),
              "1 " + (dir.path() / "morvu.json").string() +
                  " isn't a morvu.json this CLI can read. Run morvu link again.");
    EXPECT_EQ(requests(), 0u);
}

TEST_F(AppChoiceResolve, WithoutTextOrLinkTheAccountMustHoldOneApp) {
    apps({});
    // Without text or a link, the count decides: no apps fails with exit 1, exactly one is chosen,
    // and several fail with exit 1 listing their names. Each call fetches the list once.
    EXPECT_EQ(failure([&] { AppChoice::resolve(std::nullopt, client, dir.path()); }),
              "1 This sign-in covers none of your apps. Add one in the morvu app.");
    apps({appJson(12345, "Harbor", "com.example.harbor")});
    EXPECT_EQ(AppChoice::resolve(std::nullopt, client, dir.path()), 12345);
    apps({appJson(1, "Harbor", "a"), appJson(2, "Harvest", "b"), appJson(3, "Tide", "c")});
    EXPECT_EQ(failure([&] { AppChoice::resolve(std::nullopt, client, dir.path()); }),
              "1 Name an app, or run morvu link in its repo. Yours: Harbor, Harvest, Tide.");
    EXPECT_EQ(requests(), 3u);
}

TEST_F(AppChoiceResolve, ShortNumbersAndNamesAreMatchedAgainstTheList) {
    apps({appJson(12345, "Harbor", "com.example.harbor"), appJson(2, "Harvest", "com.example.harvest")});
    // "12345" is five characters, too short to be taken as an ID. It costs a request and matches
    // app 12345's ID in the list; each of the three calls fetches once.
    EXPECT_EQ(AppChoice::resolve("12345", client, dir.path()), 12345);
    EXPECT_EQ(AppChoice::resolve("harv", client, dir.path()), 2);
    EXPECT_EQ(failure([&] { AppChoice::resolve("Ha", client, dir.path()); }),
              "1 Ha could be Harbor (12345) or Harvest (2). Use its App Store ID.");
    EXPECT_EQ(requests(), 3u);
}

TEST_F(AppChoiceResolve, ARefusedOrUnreadableListFailsAsTheClientSays) {
    // This app lacks appReview and waitingRelease, so decoding fails and resolve reports exit 9
    // instead of matching Harbor.
    service.on("GET", "/v1/apps").json(200, R"({"apps":[{"id":1,"name":"Harbor","bundleId":"b"}]})");
    EXPECT_EQ(failure([&] { AppChoice::resolve("Harbor", client, dir.path()); }),
              "9 morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.");
    service.on("GET", "/v1/apps").json(401, R"({"error":"unauthorized"})");
    try {
        AppChoice::resolve("Harbor", client, dir.path());
        FAIL() << "a refused list must fail";
    } catch (const CLIError& e) {
        // A 401 answer surfaces as exactly the error Client::error builds for it, with the same
        // description and kind.
        EXPECT_EQ(e.description(), Client::error(401, R"({"error":"unauthorized"})").description());
        EXPECT_EQ(e.kind(), Client::error(401, R"({"error":"unauthorized"})").kind());
    }
}

} // namespace AppChoiceTests
