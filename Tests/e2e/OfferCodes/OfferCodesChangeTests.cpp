/*
 * End-to-end tests of offer-codes create and deactivate against a FakeService holding one
 * product's offers. For create, the tests check the request body built from the options, the
 * output that follows, and the option errors that stop it with exit 2 before any request.
 * deactivate first fetches the offer list and resolves --offer to one offer by ID or by name. It
 * then posts to that offer's path, or to its batch's or custom code's, and the tests read the last
 * recorded request to see where it went. Refusals and the approval hold show that nothing is
 * posted or changed when the command stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::OfferCodesChangeTests {

using test::FakeService;
using OfferCodesChange = test::ToolTest;

// The offers path of product pro.monthly in app 1234567; summer is o2's path, the active Summer.
constexpr const char* offersPath = "/v1/apps/1234567/products/pro.monthly/offers";
const std::string summer = std::string(offersPath) + "/o2";

// Names chosen to test resolution: two Summers, with o2 padded with blanks and the only one on.
// There is also an ID of Winter beside another offer named Winter, Twin and twin differing only in
// case, and o7 with no name.
const std::string offers = R"({"offers":[
  {"offerId":"o1","name":"Summer","eligibilities":[],"codes":[]},
  {"offerId":"o2","name":" Summer ","active":true,"eligibilities":[],"codes":[]},
  {"offerId":"Winter","name":"Spring","active":true,"eligibilities":[],"codes":[]},
  {"offerId":"o4","name":"Winter","active":true,"eligibilities":[],"codes":[]},
  {"offerId":"o5","name":"Twin","active":true,"eligibilities":[],"codes":[]},
  {"offerId":"o6","name":"twin","eligibilities":[],"codes":[]},
  {"offerId":"o7","active":true,"eligibilities":[],"codes":[]}]})";

TEST_F(OfferCodesChange, CreateSendsTheBodyAndSaysWhatComesNext) {
    FakeService service;
    service.on("POST", offersPath).json(200, R"({"result":{"id":"new-1"}})");
    // --for is a comma list with blanks and capitals, sent lowercased; free-trial and 1w are sent
    // as freetrial and oneweek.
    auto run = Run{"offer-codes", "create", "pro.monthly", "--app", "1234567", "--name", "Summer Sale", "--for",
                   "New, Existing", "--mode", "free-trial", "--duration", "1w"}
                   .service(service)
                   .token("t")
                   .go();
    ASSERT_EQ(run.exit, 0) << run.err;
    // The next command quotes the name because it holds a space.
    EXPECT_EQ(run.out, "\u2713 Made the offer Summer Sale, with no codes yet.\n"
                       "Its ID is new-1.\n"
                       "Next: morvu offer-codes generate pro.monthly --offer 'Summer Sale' --count 500\n"
                       "A custom code of your own takes --code LAUNCH50 in place of a batch.\n");
    const auto sent = service.requests("POST", offersPath);
    ASSERT_EQ(sent.size(), 1u);
    // This body also carries offerEligibility and periods, which weren't typed; the later bodies
    // show that untyped fields are otherwise left out.
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"name":"Summer Sale","eligibilities":["new","existing"],
        "offerEligibility":"stackwithintrooffers","duration":"oneweek","mode":"freetrial","periods":1})"));
    // A real run sends no query; only --dry-run adds one.
    EXPECT_EQ(sent[0].rawQuery, "");

    // JSON: the answer alone on standard output, the ID lines on standard error.
    auto json = Run{"offer-codes", "create", "pro.monthly", "--app", "1234567", "--name", "X", "--for", "nonspender",
                    "--price", "0", "--json"}
                    .service(service)
                    .token("t")
                    .go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // The service's answer passes unchanged to standard output, and the ID line moves to standard
    // error.
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"result":{"id":"new-1"}})"));
    EXPECT_NE(json.err.find("Its ID is new-1."), std::string::npos) << json.err;
    EXPECT_EQ(service.requests("POST", offersPath).at(1).json(),
              Json::parse(R"({"name":"X","eligibilities":["nonspender"],"price":0})"));

    // Regions read while the line is read, in the order typed; one country for the price.
    auto regions = Run{"offer-codes", "create", "pro.monthly", "--app", "1234567", "--name", "Y", "--for", "new",
                       "--price", "4.90", "--country", "SWE", "--regions", "se,EU,,SWE"}
                       .service(service)
                       .token("t")
                       .go();
    ASSERT_EQ(regions.exit, 0) << regions.err;
    // Compared as raw text, so key order counts. In se,EU,,SWE the empty entry is dropped, EU
    // becomes eu and SWE keeps its case, all in typed order; --country becomes territory and 4.90
    // is sent as 4.9.
    EXPECT_EQ(service.requests("POST", offersPath).at(2).body,
              R"({"name":"Y","eligibilities":["new"],"territory":"SWE","price":4.9,"countries":["se","eu","SWE"]})");

    // A dry run: the dry-run lines only.
    auto dry = Run{"offer-codes", "create", "pro.monthly", "--app", "1234567", "--name", "X", "--for", "new",
                   "--dry-run"}
                   .service(service)
                   .token("t")
                   .go();
    ASSERT_EQ(dry.exit, 0) << dry.err;
    // The dry run still posts, as the fourth request, with dryRun=true in its query, and prints
    // only the dry-run line.
    EXPECT_EQ(dry.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests("POST", offersPath).at(3).query("dryRun"), "true");
}

TEST_F(OfferCodesChange, CreateRefusesBeforeSendingAnything) {
    FakeService service;
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // 0.999 has three decimals, and eu is a region, not a country. A list of only commas is
    // refused, though se,EU,,SWE passed above, so empty entries are dropped only beside real ones.
    for (const auto& c : std::vector<Case>{
             {{"--price", "0.999"}, "--price is a number with a point for its cents: 0.99, or 0."},
             {{"--duration", "5d"}, "--duration is 3d, 1w, 2w, 1m, 2m, 3m, 6m or 1y."},
             {{"--country", "eu"}, "For an offer only in its countries: --regions eu."},
             {{"--no-auto-renew"}, "--no-auto-renew is a subscription's offer's: an in-app purchase doesn't renew."},
             {{"--regions", "se,xx1"}, "regions are separated by commas"},
             {{"--regions", ",,"}, "regions are separated by commas"},
             {{"--periods", "two"}, "--periods"},
         }) {
        std::vector<std::string> line{"offer-codes", "create", "pro.monthly", "--app", "1234567", "--name", "S", "--for", "new"};
        line.insert(line.end(), c.options.begin(), c.options.end());
        // No token is given, so each refusal must come before sign-in matters.
        auto run = Run(line).service(service).go();
        EXPECT_EQ(run.exit, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Across all seven cases not one request reached the service.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(OfferCodesChange, DeactivateResolvesTheOfferAndPostsToTheRightPath) {
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    service.onPrefix("POST", offersPath).json(200, "{}");
    struct Case {
        std::vector<std::string> options;
        std::string path, done;
    };
    // summer matches both Summers regardless of case and surrounding blanks, and the active o2
    // wins; in the done line its name keeps two spaces on each side.
    for (const auto& c : std::vector<Case>{
             // Of two named Summer, the one that is on; its name keeps its blanks.
             {{"--offer", "summer"}, summer + "/deactivate", "\u2713 Turned  Summer  off for good."},
             // An ID wins over another offer's name.
             {{"--offer", "Winter"}, std::string(offersPath) + "/Winter/deactivate", "\u2713 Turned Spring off for good."},
             {{"--offer", "o7"}, std::string(offersPath) + "/o7/deactivate", "\u2713 Turned o7 off for good."},
             {{"--offer", "Spring", "--batch", "b/../1"}, std::string(offersPath) + "/Winter/codes/b%2F..%2F1/deactivate",
              "\u2713 Turned off Spring's batch b/../1 for good."},
             {{"--offer", "o4", "--code", "LAUNCH50"}, std::string(offersPath) + "/o4/custom/LAUNCH50/deactivate",
              "\u2713 Turned off LAUNCH50 for good."},
         }) {
        // The service keeps every request across cases, so the last one is the POST made by this
        // case.
        std::vector<std::string> line{"offer-codes", "deactivate", "pro.monthly", "--app", "1234567"};
        line.insert(line.end(), c.options.begin(), c.options.end());
        auto run = Run(line).service(service).token("t").go();
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out, c.done + "\n");
        const auto all = service.requests();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back().method, "POST");
        // b/../1 must arrive with each slash as %2F, one path segment under the offer, so it can't
        // climb out of it; a batch goes under codes/, a custom code under custom/.
        EXPECT_EQ(all.back().path, c.path);
        // Deactivation posts an empty body.
        EXPECT_EQ(all.back().body, "");
    }
}

TEST_F(OfferCodesChange, AnOfferNamedByNothingOrBySeveralStopsBeforeTheChange) {
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    // Sum is only the start of Summer: no match, exit 7, with a pointer to the list command.
    auto none = Run{"offer-codes", "deactivate", "pro.monthly", "--app", "1234567", "--offer", "Sum"}
                    .service(service)
                    .token("t")
                    .go();
    EXPECT_EQ(none.exit, 7);
    EXPECT_EQ(none.err, "pro.monthly has no offer code Sum: morvu offer-codes list pro.monthly shows them.\n");

    FakeService both;
    // Twin and TWIN differ only in case and neither is on, so neither is picked: exit 1, listing
    // each ID with its state.
    both.on("GET", offersPath).json(200, R"({"offers":[{"offerId":"a","name":"Twin","eligibilities":[],"codes":[]},{"offerId":"b","name":"TWIN","eligibilities":[],"codes":[]}]})");
    auto several = Run{"offer-codes", "deactivate", "pro.monthly", "--app", "1234567", "--offer", "twin"}
                       .service(both)
                       .token("t")
                       .go();
    EXPECT_EQ(several.exit, 1);
    EXPECT_EQ(several.err, "pro.monthly has 2 offer codes named twin: give --offer one's ID, a (off) and b (off).\n");

    // Neither stop sent anything but GETs: the list was read and nothing changed.
    for (const FakeService* s : {&service, &both})
        for (const auto& request : s->requests()) EXPECT_EQ(request.method, "GET") << request.path;
}

TEST_F(OfferCodesChange, DeactivateChecksComeFirstAndItWaitsForApproval) {
    FakeService service;
    // --batch and --code together are refused with exit 2, before any request or sign-in.
    auto bothAtOnce = Run{"offer-codes", "deactivate", "pro.monthly", "--app", "1", "--offer", "x", "--batch", "b",
                          "--code", "NOT-A-CODE"}
                          .service(service)
                          .go();
    EXPECT_EQ(bothAtOnce.exit, 2);
    EXPECT_NE(bothAtOnce.err.find("Turn off one batch (--batch) or one custom code (--code), never both at once."),
              std::string::npos)
        << bothAtOnce.err;
    // 65 letters, one over the 64 a custom code may have.
    auto badCode = Run{"offer-codes", "deactivate", "pro.monthly", "--app", "1", "--offer", "x", "--code",
                       std::string(65, 'A')}
                       .service(service)
                       .go();
    EXPECT_EQ(badCode.exit, 2);
    EXPECT_NE(badCode.err.find("A custom code is letters and digits, up to 64."), std::string::npos) << badCode.err;
    EXPECT_TRUE(service.requests().empty());

    service.on("GET", offersPath).json(200, offers);
    // The deactivate POST is answered first as waiting for approval, then as denied; the pause
    // log's variable sends the run's waits to its file.
    test::Answers::holdForApproval(service, "POST", summer + "/deactivate", {"waiting", "denied"});
    test::PauseLog pauses;
    auto denied = Run{"offer-codes", "deactivate", "pro.monthly", "--app", "1234567", "--offer", "Summer"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    // A denial exits 5 and says nothing changed.
    EXPECT_EQ(denied.exit, 5) << denied.err;
    EXPECT_NE(denied.err.find("Denied in the morvu app. Nothing changed."), std::string::npos) << denied.err;
}

} // namespace morvu::OfferCodesChangeTests
