/*
 * Tests how OfferChoice turns what was typed for --offer into one offer of a listing, and which of
 * an offer's code batches newestBatch takes. The offers helper builds an OfferList through the
 * client's own decoding, and resolve folds each call into an Outcome, so a success and each
 * CLIError can be compared alike. Every call resolves within the product pro.monthly, which the
 * messages quote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Products/OfferChoice.h"
#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::OfferChoiceTests {

using Kind = CLIError::Kind;

// The offers as the service lists them; the lists every offer carries are filled in when left out.
OfferList offers(const std::string& json) {
    // The caller passes offer objects separated by commas; the brackets make them one JSON array.
    Json list = Json::parse("[" + json + "]");
    for (auto& offer : list) {
        if (!offer.contains("eligibilities")) offer["eligibilities"] = Json::array();
        if (!offer.contains("codes")) offer["codes"] = Json::array();
    }
    // The list is decoded from an object under the key offers, through the same decode the client
    // uses for the service's replies.
    return Client::decode<OfferList>(Json{{"offers", list}}.dump());
}

// The offer's ID, or the failure's exit kind and text.
struct Outcome {
    std::string chosen;
    // Empty on success; on failure chosen stays empty and kind and message hold the error.
    std::optional<Kind> kind;
    std::string message;
};

// active defaults to true, which the duplicate-name test shows narrows several same-named offers
// to the one that is on.
Outcome resolve(const OfferList& list, std::string_view typed, bool active = true) {
    try {
        return {OfferChoice::offer(list, "pro.monthly", typed, active).offerId, std::nullopt, ""};
    } catch (const CLIError& failure) {
        return {"", failure.kind(), failure.description()};
    }
}

// Typed text is matched against IDs first, then against whole names, ignoring letter case across
// Unicode, surrounding blanks and whether an accent is precomposed or combining; prefixes, longer
// names, a trailing newline and empty text find nothing.
TEST(OfferChoice, AnIdWinsOverANameThenNamesMatchWholeIgnoringCaseAndBlanks) {
    const auto list = offers(R"({"offerId":"o1","name":"o2","active":true},)"
                             R"({"offerId":"o2","name":"  Summer\t","active":true},)"
                             R"({"offerId":"o3","active":true},)"
                             R"({"offerId":"o4","name":"Été","active":true})");
    struct Case {
        const char* typed;
        const char* chosen;
    };
    for (const auto& c : std::vector<Case>{
             {"o2", "o2"},           // the ID, though o1 is named o2
             {"  o2\u00a0", "o2"},   // the typed text is trimmed of space separators
             {"SUMMER", "o2"},       // any letter case; the name's own blanks trimmed
             {" summer ", "o2"},
             {"o3", "o3"},           // an offer without a name, by its ID
             {"éTÉ", "o4"},          // letter case beyond ASCII
             {"E\u0301t\u00e9", "o4"}, // an accent written as a combining mark
         }) {
        const auto outcome = resolve(list, c.typed);
        EXPECT_EQ(outcome.chosen, c.chosen) << c.typed << ": " << outcome.message;
    }
    for (const char* nothing : {"Sum", "Summer Sale", "summer\n", "O2x", ""}) {
        const auto outcome = resolve(list, nothing);
        EXPECT_EQ(outcome.kind, Kind::notFound) << nothing;
    }
    // The not-found message quotes the typed text trimmed, Sum without its blanks, and names the
    // command that lists the codes.
    EXPECT_EQ(resolve(list, "  Sum ").message,
              "pro.monthly has no offer code Sum: morvu offer-codes list pro.monthly shows them.");
}

// With active on, the one offer that is on among same-named ones wins; without it, or when several
// are on, the call fails with the count and every ID with its on or off state, joined by commas
// and a final and. A name held by a single offer is chosen whether it is on or off.
TEST(OfferChoice, AmongSeveralOfOneNameTheOneOnIsTakenWhenAskedFor) {
    const auto oneOn = offers(R"({"offerId":"a","name":"Summer"},{"offerId":"b","name":"summer","active":true})");
    EXPECT_EQ(resolve(oneOn, "Summer").chosen, "b");
    const auto notNarrowed = resolve(oneOn, "Summer", false);
    EXPECT_EQ(notNarrowed.kind, Kind::failed);
    EXPECT_EQ(notNarrowed.message,
              "pro.monthly has 2 offer codes named Summer: give --offer one's ID, a (off) and b (on).");

    const auto bothOn = offers(R"({"offerId":"a","name":"Summer","active":true},)"
                               R"({"offerId":"b","name":"Summer","active":true},)"
                               R"({"offerId":"c","name":"SUMMER","active":true})");
    const auto three = resolve(bothOn, "summer");
    EXPECT_EQ(three.kind, Kind::failed);
    EXPECT_EQ(three.message,
              "pro.monthly has 3 offer codes named summer: give --offer one's ID, a (on), b (on) and c (on).");

    const auto bothOff = offers(R"({"offerId":"a","name":"Summer"},{"offerId":"b","name":"Summer"})");
    EXPECT_EQ(resolve(bothOff, "Summer").message,
              "pro.monthly has 2 offer codes named Summer: give --offer one's ID, a (off) and b (off).");

    const auto oneOff = offers(R"({"offerId":"a","name":"Summer"})");
    EXPECT_EQ(resolve(oneOff, "Summer").chosen, "a") << "an offer that is off is still found";
}

// The ID holds an escape character; the message keeps the rest of it, a[2J, but drops the control
// character itself.
TEST(OfferChoice, AnIdFromTheServiceReachesTheMessageWithoutControlCharacters) {
    const auto list = offers(R"({"offerId":"a\u001b[2J","name":"Summer"},{"offerId":"b","name":"Summer"})");
    EXPECT_EQ(resolve(list, "Summer").message,
              "pro.monthly has 2 offer codes named Summer: give --offer one's ID, a[2J (off) and b (off).");
}

// newestBatch considers only batches that are on and carry no custom code: a live one beats any
// sandbox one, then the latest created text wins, a missing created loses, ties go to the first
// listed, and nothing eligible gives a null pointer.
TEST(OfferChoice, TheNewestBatchOnIsALiveOneBeforeASandboxOne) {
    struct Case {
        const char* what;
        std::string codes;
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases{
        {"a live batch before a newer sandbox one",
         R"({"id":"live","active":true,"created":"2026-01-01"},{"id":"sand","active":true,"sandbox":true,"created":"2026-06-01"})",
         "live"},
        {"only sandbox batches: the newest of them",
         R"({"id":"s1","active":true,"sandbox":true,"created":"2026-01-01"},{"id":"s2","active":true,"sandbox":true,"created":"2026-02-01"})",
         "s2"},
        {"of equal created texts the first",
         R"({"id":"first","active":true,"created":"2026-01-01"},{"id":"second","active":true,"created":"2026-01-01"})",
         "first"},
        {"one without created loses to one with it",
         R"({"id":"none","active":true},{"id":"dated","active":true,"created":"2020-01-01"})", "dated"},
        {"custom codes and batches that are off never",
         R"({"id":"old","active":true,"created":"2026-01-01"},{"id":"custom","code":"LAUNCH50","active":true,"created":"2026-09-01"},{"id":"off","created":"2026-09-02"})",
         "old"},
        {"a sandbox batch when the only live one is off",
         R"({"id":"off","created":"2026-09-02"},{"id":"sand","active":true,"sandbox":true})", "sand"},
        {"nothing on", R"({"id":"off"},{"id":"custom","code":"X1","active":true})", std::nullopt},
        {"no codes at all", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case's batches become the codes of one offer o; an empty text leaves codes empty.
        const auto list = offers(R"({"offerId":"o","codes":[)" + c.codes + "]}");
        const OfferCodes* newest = OfferChoice::newestBatch(list.offers.at(0));
        // A null pointer compares as nullopt, otherwise the chosen batch's id is compared.
        EXPECT_EQ(newest ? std::optional<std::string>(newest->id) : std::nullopt, c.chosen) << c.what;
    }
}

} // namespace morvu::OfferChoiceTests
