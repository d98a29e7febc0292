#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Listing/ListingPush.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"

namespace morvu::ListingPushTests {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

struct FakeOutput : Output {
    bool json() const override { return true; } // human lines on standard error, where the test reads them
};

// The texts endpoint for app 1234567 and version v2, which is the version pushOf always pushes.
constexpr const char* texts = "/v1/apps/1234567/versions/v2/texts";

// iOS 2.0 being prepared after 1.0, and a macOS version that plays no part in iOS's history.
const char* listingJson = R"({"primaryLocale":"en-US","versions":[
  {"versionId":"v2","platform":"ios","version":"2.0","state":"prepareforsubmission","editable":true,"textEditable":true,
   "copyright":"2025 Ada",
   "review":{"contactFirstName":"Ada","contactEmail":"ada@example.com","notes":"Tap twice."},
   "texts":[{"locale":"en-US","description":"Old","keywords":"koala,tree","whatsNew":"Fixes","promotionalText":"Promo"},
            {"locale":"de-DE","description":"Caf\u00e9","promotionalText":"Werbung"}]},
  {"versionId":"v1","platform":"ios","version":"1.0","state":"readyforsale","live":true,"texts":[]},
  {"versionId":"m1","platform":"macos","version":"1.0","state":"readyforsale","live":true,"texts":[]}],
 "infos":[{"texts":[{"locale":"en-US","name":"Koala","subtitle":"Trees"},{"locale":"de-DE","name":"Koala"}],"live":true},
          {"texts":[{"locale":"en-US","name":"Koala","subtitle":"Trees"},{"locale":"de-DE","name":"Koala"}]}],
 "contentRights":"doesnotusethirdpartycontent"})";

// Decodes the fixture afresh on each call, so a test can edit its copy without touching other
// tests.
StoreListing storeListing() { return Client::decode<StoreListing>(listingJson); }

enum class State { prepared, waiting, out };

// Copies versions.at(0), the iOS 2.0 record. prepared sets editable and textEditable, waiting sets
// textEditable only, and out sets live only. The default URL serves planning tests that send
// nothing.
ListingPush pushOf(const StoreListing& listing, State state, const std::string& url = "http://127.0.0.1:9") {
    StoreVersion version = listing.versions.at(0);
    version.editable = state == State::prepared;
    version.textEditable = state != State::out;
    version.live = state == State::out;
    return ListingPush{Client{std::string("t"), url}, 1234567, version};
}

// Sets each listed field in order, so a later pair for the same field overwrites an earlier one.
LocaleText text(std::string locale, std::vector<std::pair<ListingField, std::string>> fields) {
    LocaleText out(std::move(locale));
    for (auto& [field, value] : fields) out[field] = value;
    return out;
}

// Keys languages by locale; emplace keeps the first when a locale repeats. defaults stays none
// unless given.
RepoListing repoOf(std::vector<LocaleText> languages, std::optional<LocaleText> defaults = std::nullopt) {
    RepoListing repo(MetadataLayout::morvu);
    for (auto& language : languages) repo.texts.emplace(language.locale, language);
    repo.defaults = std::move(defaults);
    return repo;
}

using F = ListingField;
using Skips = std::vector<std::pair<std::string, std::string>>;

TEST(ListingPushTexts, PlansOnlyWhatDiffersAndWhatTheStateTakes) {
    // The reasons planTexts gives when the state keeps fields out; they are matched word for word
    // in the expected skips.
    const std::string waitingWhy = "iOS 2.0 is waiting for App Review, so only its own text can change; the rest waits "
                                   "until it's editable again.";
    const std::string outWhy = "iOS 2.0 is out, so only its promotional text can change; the rest goes with the next "
                               "version.";
    // body is the encoded change list, skipped holds the expected what and why pairs in order, and
    // firstVersion removes the earlier iOS version before planning.
    struct Case {
        const char* name;
        RepoListing repo;
        State state;
        std::string body;
        Skips skipped;
        bool firstVersion = false;
    };
    // Case by case: equal text sends nothing, and only changed fields go. Defaults reach each
    // service language that lacks the field. Locales sort by code point, so en-US comes before
    // en-au because S is below a. Waiting keeps out app-info fields, out keeps all but promotional
    // text, and a first version drops What's New.
    const std::vector<Case> cases{
        {"equal to App Store Connect, a composed letter against its decomposed form",
         repoOf({text("en-US", {{F::description, "Old"}, {F::name, "Koala"}, {F::subtitle, "Trees"}}),
                 text("de-DE", {{F::description, "Cafe\u0301"}})}),
         State::prepared, R"({"texts":[]})", {}},
        {"a language only App Store Connect has stays untouched without defaults",
         repoOf({text("en-US", {{F::description, "New"}, {F::keywords, "koala,tree"}})}), State::prepared,
         R"({"texts":[{"locale":"en-US","description":"New"}]})", {}},
        {"defaults reach App Store Connect's languages, and a language's own field wins",
         repoOf({text("en-US", {{F::promotionalText, "Promo"}})}, text("default", {{F::promotionalText, "Sale"}})),
         State::prepared, R"({"texts":[{"locale":"de-DE","promotionalText":"Sale"}]})", {}},
        {"a language only the repository has sends every field it sets",
         repoOf({text("fr-FR", {{F::name, "Koala"}, {F::description, "Nouveau"}})}), State::prepared,
         R"({"texts":[{"locale":"fr-FR","name":"Koala","description":"Nouveau"}]})", {}},
        {"an empty text clears App Store Connect's; an empty one over nothing changes nothing",
         repoOf({text("en-US", {{F::description, ""}}), text("de-DE", {{F::keywords, ""}})}), State::prepared,
         R"({"texts":[{"locale":"en-US","description":""}]})", {}},
        {"languages sorted by code point, upper case first",
         repoOf({text("pt-BR", {{F::description, "a"}}), text("en-US", {{F::description, "b"}}),
                 text("en-au", {{F::description, "c"}})}),
         State::prepared,
         R"({"texts":[{"locale":"en-US","description":"b"},{"locale":"en-au","description":"c"},{"locale":"pt-BR","description":"a"}]})",
         {}},
        {"a version waiting for App Review keeps the name out and says so",
         repoOf({text("en-US", {{F::description, "New"}, {F::name, "Koalas"}}), text("de-DE", {{F::promotionalText, "Neu"}})}),
         State::waiting,
         R"({"texts":[{"locale":"de-DE","promotionalText":"Neu"},{"locale":"en-US","description":"New"}]})",
         {{"The name, subtitle and privacy links in en-US", waitingWhy}}},
        {"a version waiting for App Review with only a new subtitle sends nothing",
         repoOf({text("en-US", {{F::subtitle, "Eucalyptus"}}), text("de-DE", {{F::privacyPolicyUrl, "https://k.example"}})}),
         State::waiting, R"({"texts":[]})",
         {{"The name, subtitle and privacy links in de-DE and en-US", waitingWhy}}},
        {"a version that's out takes promotional text without a word",
         repoOf({text("en-US", {{F::promotionalText, "Sale"}})}), State::out,
         R"({"texts":[{"locale":"en-US","promotionalText":"Sale"}]})", {}},
        {"a version that's out keeps the rest for the next version",
         repoOf({text("en-US", {{F::description, "New"}, {F::promotionalText, "Sale"}}),
                 text("de-DE", {{F::description, "Neu"}})}),
         State::out, R"({"texts":[{"locale":"en-US","promotionalText":"Sale"}]})",
         {{"The text in de-DE and en-US", outWhy}}},
        {"the first version on its platform has no What's New",
         repoOf({text("en-US", {{F::whatsNew, "Hello"}}), text("de-DE", {{F::whatsNew, "Hallo"}, {F::description, "Neu"}})}),
         State::prepared, R"({"texts":[{"locale":"de-DE","description":"Neu"}]})",
         {{"What's New", "iOS 2.0 is the app's first version, which has none."}}, true},
        {"the first version's What's New goes before the state's cut, each said once",
         repoOf({text("en-US", {{F::whatsNew, "Hello"}, {F::name, "Koalas"}})}), State::waiting,
         R"({"texts":[]})",
         {{"What's New", "iOS 2.0 is the app's first version, which has none."},
          {"The name, subtitle and privacy links in en-US", waitingWhy}},
         true},
    };
    for (const auto& c : cases) {
        auto listing = storeListing();
        // Only the macOS version stays beside it: another platform's history doesn't count.
        if (c.firstVersion) listing.versions.erase(listing.versions.begin() + 1);
        const auto plan = pushOf(listing, c.state).planTexts(c.repo, listing);
        EXPECT_EQ(JsonText::body(ListingPush::textsBody(plan.changes)), c.body) << c.name;
        EXPECT_EQ(plan.skipped, c.skipped) << c.name;
    }
}

TEST(ListingPushTexts, OnlyLimitsAndWebAddressesBlock) {
    // 101 bytes, one more than the keywords limit stated in the next test's message.
    const std::string keywords(101, 'k');
    // blocking checks only limits and web addresses, reports findings in language order and never
    // reports missing required fields. An empty value clears a field rather than failing a check.
    const auto refused = ListingPush::blocking({
        text("de-DE", {{F::description, "Neu"}}),         // would miss the required name: not a blocker here
        text("en-US", {{F::keywords, keywords}}),         // over 100 bytes
        text("fr-FR", {{F::supportUrl, "koala support"}}) // no web address
    });
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].rule, "limit");
    EXPECT_EQ(refused[0].locale, "en-US");
    EXPECT_EQ(refused[1].rule, "url");
    EXPECT_EQ(refused[1].locale, "fr-FR");
    EXPECT_TRUE(ListingPush::blocking({text("en-US", {{F::description, ""}, {F::supportUrl, ""}})}).empty())
        << "clearing a field is no finding";
}

class ListingPushSends : public ::testing::Test {
protected:
    test::FakeService service;
    FakeOutput output;
    StoreListing listing = storeListing();

    // Points the push at this test's fake service, so each request it makes can be inspected.
    ListingPush push(State state = State::prepared) const { return pushOf(listing, state, service.url()); }
};

// A limit finding makes texts throw a failed CLIError before any request goes out or any step is
// reported. The message lists each finding, so de-DE's valid change is held back too.
TEST_F(ListingPushSends, ALimitRefusesTheWholeTextBeforeAnything) {
    // The second argument selects a dry run: false here, so no dryRun query is added and steps
    // report applied.
    Steps steps(output, false);
    const auto repo = repoOf({text("de-DE", {{F::description, "Neu"}}), text("en-US", {{F::keywords, std::string(101, 'k')}})});
    try {
        push().texts(repo, listing, steps);
        FAIL() << "sent";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), CLIError::Kind::failed);
        EXPECT_EQ(error.description(),
                  "Apple wouldn't take the text, so nothing was sent:\n  en-US: keywords are 101 bytes, 100 at most.");
    }
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(steps.report.empty());
}

// Every language differs in promotional text, so all five go in one PUT whose body equals
// textsBody of the input. With five languages the line gives a count rather than names.
TEST_F(ListingPushSends, TextsGoInOneRequestNamingTheLanguages) {
    service.on("PUT", texts).json(200, "{}");
    Steps steps(output, false);
    std::vector<LocaleText> five;
    for (const char* locale : {"de-DE", "en-US", "es-ES", "fr-FR", "it"}) five.push_back(text(locale, {{F::promotionalText, "Neu"}}));
    auto said = test::consoleError([&] { push().texts(repoOf(five), listing, steps); });
    EXPECT_EQ(said, "\u2713 Set the text in 5 languages.\n");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{{"set the text in 5 languages", "applied", std::nullopt}}));
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].json(), ListingPush::textsBody(five));
    EXPECT_EQ(service.requests()[0].rawQuery, "");
}

// Defaults reach all three service languages, and the altered locale sorts first because its
// control byte is below the hyphen. The printed line drops control characters, but the request
// keeps the locale as the service named it.
TEST_F(ListingPushSends, ALanguageTheServiceNamedIsSaidWithoutControlCharacters) {
    service.on("PUT", texts).json(200, "{}");
    listing.versions[0].texts[1].locale = "de\x1b]0;x\x07";
    Steps steps(output, false);
    auto said = test::consoleError(
        [&] { push().texts(repoOf({}, text("default", {{F::promotionalText, "Sale"}})), listing, steps); });
    EXPECT_EQ(said, "\u2713 Set the text in de]0;x, de-DE and en-US.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].json()["texts"][0]["locale"], "de\x1b]0;x\x07") << "sent as the service named it";
}

TEST_F(ListingPushSends, NothingToSendSaysNothing) {
    Steps steps(output, false);
    auto said = test::consoleError([&] {
        push().texts(repoOf({text("en-US", {{F::description, "Old"}})}), listing, steps);
        push().copyright("2025 Ada", steps);
        push().copyright("", steps);
        push().copyright(std::nullopt, steps);
        push().contentRights(ContentRights::notUsed, listing, steps);
        push().contentRights(std::nullopt, listing, steps);
    });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(steps.report.empty());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ListingPushSends, CopyrightAndContentRightsBodies) {
    service.on("PATCH", "/v1/apps/1234567/versions/v2").json(200, "{}");
    service.on("PUT", "/v1/apps/1234567/content-rights").json(200, R"({"waits":true})");
    // In a dry run each request still goes out, with dryRun=true, and is printed as a would-do
    // line and reported as dryrun.
    Steps steps(output, true);
    listing.versions[0].copyright.reset();
    listing.contentRights = "USES_THIRD_PARTY_CONTENT"; // not one of the service's words: sent again
    auto said = test::consoleError([&] {
        push().copyright("2026 Ada", steps);
        push().contentRights(ContentRights::used, listing, steps);
    });
    EXPECT_EQ(said, "Dry run: would set the copyright.\nDry run: would answer Content Rights, after your approval.\n");
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PATCH");
    EXPECT_EQ(requests[0].body, R"({"copyright":"2026 Ada"})");
    EXPECT_EQ(requests[1].body, R"({"contentRights":"usesthirdpartycontent"})");
    for (const auto& request : requests) EXPECT_EQ(request.rawQuery, "dryRun=true");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{{"set the copyright", "dryrun", std::nullopt},
                                                      {"answer Content Rights", "dryrun", std::nullopt}}));

    listing.contentRights.reset(); // no answer at App Store Connect yet: sent even if it may be the same
    test::consoleError([&] { push().contentRights(ContentRights::notUsed, listing, steps); });
    EXPECT_EQ(service.requests().back().body, R"({"contentRights":"doesnotusethirdpartycontent"})");
}

// fields always appears, even empty. It holds the changed string fields plus the password when one
// is given, and demoAccountRequired sits beside it only when the changes set it.
TEST(ListingPushReview, BodyHoldsTheChangedFieldsAndThePassword) {
    ReviewInfo notes;
    notes.notes = "Tap thrice.";
    ReviewInfo required;
    required.demoAccountRequired = false;
    struct Case {
        const char* name;
        std::optional<ReviewInfo> changes;
        std::optional<std::string> password;
        const char* body;
    };
    const std::vector<Case> cases{
        {"notes and a password", notes, "s3cret", R"({"fields":{"notes":"Tap thrice.","demoAccountPassword":"s3cret"}})"},
        {"only the flag, no password", required, std::nullopt, R"({"fields":{},"demoAccountRequired":false})"},
        {"only a password", std::nullopt, "s3cret", R"({"fields":{"demoAccountPassword":"s3cret"}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonText::body(ListingPush::reviewBody(c.changes, c.password)), c.body) << c.name;
}

class ListingPushReviewSends : public ListingPushSends {
protected:
    // The review endpoint for app 1234567 and version v2.
    const char* reviewPath = "/v1/apps/1234567/versions/v2/review";
    TempDir root;
    // The password variable is unset unless a test sets it, so the environment where the tests run
    // cannot leak in.
    ScopedEnv password{"MORVU_REVIEW_DEMO_PASSWORD", std::nullopt};

    // The repository's review, equal to App Store Connect's.
    RepoListing repo() const {
        // Copies the store's review for v2, so review() finds no field change.
        RepoListing out(MetadataLayout::morvu);
        out.review = ReviewInfo(*listing.versions[0].review);
        return out;
    }
};

// Nothing differs, so the first call, with false, sends nothing. The second, with true, sends only
// the password read from the environment, and one step is reported.
TEST_F(ListingPushReviewSends, ThePasswordAloneGoesOnlyWhenAlwaysAsked) {
    service.on("PUT", reviewPath).json(200, "{}");
    password.set("from env");
    Steps steps(output, false);
    auto said = test::consoleError([&] {
        push().review(repo(), false, root.path(), steps);
        push().review(repo(), true, root.path(), steps);
    });
    EXPECT_EQ(said, "\u2713 Set what App Review is told.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].body, R"({"fields":{"demoAccountPassword":"from env"}})");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{{"set what App Review is told", "applied", std::nullopt}}));
}

// The store has notes and no true flag, so clearing notes and requiring a demo both go. Contact
// fields the repository leaves none are never sent.
TEST_F(ListingPushReviewSends, AFieldTheRepositoryLeavesOutIsNeverSent) {
    service.on("PUT", reviewPath).json(200, "{}");
    RepoListing wanted(MetadataLayout::morvu);
    wanted.review.emplace();
    wanted.review->notes = "";
    wanted.review->demoAccountRequired = true;
    Steps steps(output, false);
    test::consoleError([&] { push().review(wanted, false, root.path(), steps); });
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].body, R"({"fields":{"notes":""},"demoAccountRequired":true})");
}

TEST_F(ListingPushReviewSends, ATrackedPasswordFileIsWarnedAboutFirstAndNeverShown) {
    // Keep the global and system git config out, so the init and add below depend only on the
    // temporary repository.
    ScopedEnv global{"GIT_CONFIG_GLOBAL", "/dev/null"};
    ScopedEnv system{"GIT_CONFIG_NOSYSTEM", "1"};
    root.write("metadata/review.json", R"({"demoAccountPassword":"tracked-secret"})");
    // Makes a git repository in the temporary root that tracks the file holding the password.
    for (std::vector<std::string> args : {std::vector<std::string>{"init", "-q"}, {"add", "metadata/review.json"}}) {
        args.insert(args.begin(), {"-C", root.path().string()});
        ASSERT_TRUE(Program::output("git", args));
    }
    auto wanted = repo();
    wanted.demoPassword = "tracked-secret";
    wanted.demoPasswordFile = "metadata/review.json";
    const std::string warning = "! metadata/review.json holds the demo account's password and git tracks it, so it's in "
                                "the repo's history: MORVU_REVIEW_DEMO_PASSWORD where morvu runs keeps it out.\n";

    Steps steps(output, true);
    auto said = test::consoleError([&] { push().review(wanted, false, root.path(), steps); });
    // The warning prints even though nothing differs and no request is made.
    EXPECT_EQ(said, warning) << "also when nothing is sent";
    EXPECT_TRUE(service.requests().empty());

    service.on("PUT", reviewPath).json(200, "{}");
    // A changed phone forces a request, so the warning is followed by the dry-run line. The
    // password goes in fields but never appears in the printed text or the steps document.
    wanted.review->contactPhone = "+1 555 0100";
    said = test::consoleError([&] { push().review(wanted, false, root.path(), steps); });
    EXPECT_EQ(said, warning + "Dry run: would set what App Review is told.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].json()["fields"],
              (Json{{"contactPhone", "+1 555 0100"}, {"demoAccountPassword", "tracked-secret"}}));
    EXPECT_EQ(said.find("tracked-secret"), std::string::npos);
    EXPECT_EQ(steps.document().find("tracked-secret"), std::string::npos);
}

} // namespace
} // namespace morvu::ListingPushTests
