/*
 * Checks end to end that integer values on the command line are accepted only as decimal digits
 * with an optional single sign, and that they reach the service as the number written. This covers
 * positional arguments, options and `--name=value` forms. Each case appends `--app 1234567`, runs
 * the tool against a FakeService and inspects what was recorded. The first test looks at the one
 * request each accepted value produced. The second checks that malformed or out-of-range values
 * end the run with exit 2, a message naming the argument and the reason, and no request at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace IntegerValuesTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RecordedRequest;

using IntegerValues = morvu::test::ToolTest;

using Words = std::vector<std::string>;

// Leading zeros and a plus sign are dropped and minus zero becomes 0, so "010", "+7" and "-0" are
// sent as 10, 7 and 0.
TEST_F(IntegerValues, DecimalDigitsAreSentAsTheNumberTheyWrite) {
    struct Case {
        Words words;
        std::string method, path;
        std::function<void(const RecordedRequest&)> sent;
    };
    // The second case holds the largest signed 64-bit value and compares the raw body text, so the
    // exact digits that left the tool are checked rather than a parsed Json value.
    const std::vector<Case> cases{
        {{"reviews", "mark-read", "010", "+7", "-0"}, "POST", "/v1/apps/1234567/reviews/read",
         [](const RecordedRequest& r) { EXPECT_EQ(r.json(), (Json{{"reviewIds", {10, 7, 0}}})); }},
        {{"reviews", "mark-read", "9223372036854775807"}, "POST", "/v1/apps/1234567/reviews/read",
         [](const RecordedRequest& r) { EXPECT_EQ(r.body, R"({"reviewIds":[9223372036854775807]})"); }},
        {{"kit", "flags", "set", "beta", "on", "--percent", "010"}, "PUT", "/v1/apps/1234567/flags/beta/appstore",
         [](const RecordedRequest& r) { EXPECT_EQ(r.json(), (Json{{"value", true}, {"percent", 10}})); }},
        {{"sales", "--days=010"}, "GET", "/v1/apps/1234567/sales",
         [](const RecordedRequest& r) { EXPECT_EQ(r.rawQuery, "days=10"); }},
        {{"email", "view", "0012"}, "GET", "/v1/apps/1234567/email/threads/12", [](const RecordedRequest&) {}},
    };
    for (const auto& c : cases) {
        // A fresh service per case, so the single request asserted below belongs to this case
        // alone.
        FakeService service;
        // The same answer is given to every command; the cases check only what was sent, not what
        // the tool printed.
        service.on(c.method, c.path).json(200, R"({"marked":1,"result":{"ok":true}})");
        Words words = c.words;
        words.insert(words.end(), {"--app", "1234567"});
        auto result = morvu::test::Run(words).service(service).token("t").go();
        // The trace carries the tool's stderr, so a failing case shows why the tool stopped.
        SCOPED_TRACE(testing::PrintToString(c.words) + "\n" + result.err);
        // ASSERT ends the whole test on a miss, so front() below never runs on an empty list.
        ASSERT_EQ(service.requests(c.method, c.path).size(), 1u);
        c.sent(service.requests(c.method, c.path).front());
    }
}

// Hex, exponents, surrounding spaces, doubled signs, decimals, underscores and empty values are
// refused, as are values past the signed 64-bit range on either side. For example,
// 9223372036854775808 is one above the most, and -9223372036854775809 is one below the least.
TEST_F(IntegerValues, AnythingElseIsRefusedByTheParserWithNothingSent) {
    struct Case {
        Words words;
        std::string said; // the option or argument, then what the value was
    };
    // A message is the argument's name followed either by this phrase and the value as given, or
    // by a range sentence; an empty value is named as "an empty value" instead of being echoed.
    const std::string decimal = ": a whole number in decimal digits, not ";
    const std::string most = " is more than 9223372036854775807, the most it takes";
    const std::vector<Case> cases{
        {{"reviews", "mark-read", "0x10"}, "review-ids" + decimal + "0x10"},
        {{"reviews", "mark-read", "5", "1e3"}, "review-ids" + decimal + "1e3"},
        {{"reviews", "mark-read", " 5"}, "review-ids" + decimal + " 5"},
        {{"reviews", "mark-read", "5 "}, "review-ids" + decimal + "5 "},
        {{"reviews", "mark-read", ""}, "review-ids" + decimal + "an empty value"},
        {{"reviews", "mark-read", "9223372036854775808"}, "review-ids: 9223372036854775808" + most},
        {{"reviews", "mark-read", "18446744073709551617"}, "review-ids: 18446744073709551617" + most},
        {{"reviews", "mark-read", "-9223372036854775809"},
         "review-ids: -9223372036854775809 is less than -9223372036854775808, the least it takes"},
        {{"reviews", "reply", "18446744073709551617", "--text", "hi"}, "review-id: 18446744073709551617" + most},
        {{"kit", "flags", "set", "beta", "on", "--percent", "0x10"}, "--percent" + decimal + "0x10"},
        {{"kit", "flags", "set", "beta", "on", "--percent", "+-5"}, "--percent" + decimal + "+-5"},
        {{"kit", "flags", "set", "beta", "on", "--percent", "18446744073709551617"}, "--percent: 18446744073709551617" + most},
        {{"sales", "--days", "0x10"}, "--days" + decimal + "0x10"},
        {{"status", "--ranks", ""}, "--ranks" + decimal + "an empty value"},
        {{"status", "--ranks=", "--json"}, "--ranks" + decimal + "an empty value"},
        {{"builds", "wait", "45", "--timeout", ""}, "--timeout" + decimal + "an empty value"},
        {{"builds", "wait", "45", "--timeout", "1.5"}, "--timeout" + decimal + "1.5"},
        {{"email", "view", "0x10"}, "thread-id" + decimal + "0x10"},
        {{"offer-codes", "generate", "monthly", "--offer", "Spring", "--count", "1_000"}, "--count" + decimal + "1_000"},
    };
    // One service serves all cases, so the final check proves that no case sent anything.
    FakeService service;
    for (const auto& c : cases) {
        Words words = c.words;
        words.insert(words.end(), {"--app", "1234567"});
        auto result = morvu::test::Run(words).service(service).token("t").go();
        SCOPED_TRACE(testing::PrintToString(c.words));
        // Exit 2 is the argument-error code these tests expect, and nothing may reach stdout.
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.out, "");
        // rfind at position 0 tests that stderr starts with the expected line; anything printed
        // after it is not checked.
        EXPECT_EQ(result.err.rfind(c.said + "\n", 0), 0u) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

} // namespace IntegerValuesTests
