/*
 * Checks how the account's JSON answers decode into DeviceStart, DevicePoll, Grant and Me. For
 * each type it covers which members are required, which may be absent or null, and which types or
 * number ranges are refused with DecodeError. It also checks that encoding a value and decoding it
 * again gives the same result. Each case goes through read, and without derives failing variants
 * from one complete text, so each required member is tried both missing and null. The last test
 * runs pollingOf on two local answer shapes.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Account/Account.h"
#include "MorvuCLI/Service/Waiting.h"

namespace morvu::AccountModelTests {
namespace {

// A complete grant with no appIds or approvals; the tests splice it into larger texts, so it must
// stay one JSON object.
const char* grantJson = R"({"name":"Laptop","client":"morvu-cli 1.1.2","scopes":["apps","reviews"]})";

// Parses the text and decodes it as T, so every case below can be written as one JSON string.
template <class T> T read(const std::string& text) { return decodeValue<T>(Json::parse(text)); }

// The text with one member of the top-level object removed, or set to null.
std::string without(const std::string& text, const std::string& key, bool asNull = false) {
    Json j = Json::parse(text);
    // A null member keeps its key, which shows that null can't stand in for a required member;
    // erase covers the missing case.
    if (asNull)
        j[key] = nullptr;
    else
        j.erase(key);
    return j.dump();
}

TEST(AccountModels, DeviceStartNeedsEveryMember) {
    std::string full = R"({"deviceCode":"dc","userCode":"ABCD-EFGH","verificationUriComplete":"https://morvu.example/a?c=1",
        "expiresIn":600,"interval":5,"extra":true})";
    auto start = read<DeviceStart>(full);
    EXPECT_EQ(start.deviceCode, "dc");
    EXPECT_EQ(start.userCode, "ABCD-EFGH");
    EXPECT_EQ(start.expiresIn, 600);
    EXPECT_EQ(start.interval, 5);
    // Each of the five required members is tried missing and then null; the extra member in full
    // decoding fine shows that unknown members are ignored.
    for (std::string key : {"deviceCode", "userCode", "verificationUriComplete", "expiresIn", "interval"}) {
        EXPECT_THROW(read<DeviceStart>(without(full, key)), DecodeError) << key;
        EXPECT_THROW(read<DeviceStart>(without(full, key, true)), DecodeError) << key << " null";
    }
    // A fractional or quoted expiresIn is refused rather than truncated or converted.
    EXPECT_THROW(read<DeviceStart>(R"({"deviceCode":"dc","userCode":"u","verificationUriComplete":"v","expiresIn":600.5,"interval":5})"),
                 DecodeError);
    EXPECT_THROW(read<DeviceStart>(R"({"deviceCode":"dc","userCode":"u","verificationUriComplete":"v","expiresIn":"600","interval":5})"),
                 DecodeError);
    // A round trip through encode keeps the verification address, which the checks above don't
    // read.
    EXPECT_EQ(read<DeviceStart>(start.encode().dump()).verificationUriComplete, start.verificationUriComplete);
}

TEST(AccountModels, APollIsSignedInOnlyWithTokenAndGrant) {
    // A token and a complete grant are both needed to sign in; email is optional.
    auto done = read<DevicePoll>(std::string(R"({"token":"tk","grant":)") + grantJson + "}");
    ASSERT_TRUE(done.signedIn());
    EXPECT_EQ(done.signedIn()->token, "tk");
    EXPECT_EQ(done.signedIn()->grant.scopes, (std::vector<std::string>{"apps", "reviews"}));
    EXPECT_FALSE(done.signedIn()->email);

    auto withEmail = read<DevicePoll>(std::string(R"({"token":"tk","email":"a@b.c","grant":)") + grantJson + "}");
    EXPECT_EQ(withEmail.signedIn()->email, "a@b.c");

    // Either half alone, or a null grant, leaves signedIn empty rather than throwing.
    EXPECT_FALSE(read<DevicePoll>(R"({"token":"tk"})").signedIn());
    EXPECT_FALSE(read<DevicePoll>(std::string(R"({"grant":)") + grantJson + "}").signedIn());
    EXPECT_FALSE(read<DevicePoll>(R"({"token":"tk","grant":null})").signedIn());

    // A pending answer decodes with only its error word; every other member is empty.
    auto pending = read<DevicePoll>(R"({"error":"authorization_pending"})");
    EXPECT_EQ(pending.error, "authorization_pending");
    EXPECT_FALSE(pending.token);
    EXPECT_FALSE(pending.grant);
    EXPECT_FALSE(pending.email);
    EXPECT_FALSE(pending.signedIn());

    // An error word that isn't a string fails the whole decode.
    EXPECT_THROW(read<DevicePoll>(R"({"error":42})"), DecodeError);
    EXPECT_THROW(read<DevicePoll>(R"({"token":"tk","grant":{"name":"n","client":"c"}})"), DecodeError)
        << "a grant present but incomplete fails the poll";
}

TEST(AccountModels, GrantAppsAbsentMeansEveryApp) {
    auto every = read<Grant>(grantJson);
    EXPECT_FALSE(every.appIds);
    EXPECT_FALSE(every.approvals);
    // An empty appIds list stays present and empty, which is distinct from absent; an empty name
    // is accepted.
    auto none = read<Grant>(R"({"name":"","client":"c","scopes":[],"appIds":[],"approvals":"every"})");
    ASSERT_TRUE(none.appIds);
    EXPECT_TRUE(none.appIds->empty());
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.approvals, "every");
    // The largest int64 is kept exactly; one past it, below, is refused rather than wrapped.
    auto big = read<Grant>(R"({"name":"n","client":"c","scopes":[],"appIds":[9223372036854775807]})");
    EXPECT_EQ(big.appIds->at(0), 9223372036854775807LL);

    // Name, client and scopes are required; every scope must be a string and every app id a whole
    // number in int64 range.
    for (std::string key : {"name", "client", "scopes"}) EXPECT_THROW(read<Grant>(without(grantJson, key)), DecodeError) << key;
    EXPECT_THROW(read<Grant>(R"({"name":"n","client":"c","scopes":["a",1]})"), DecodeError);
    EXPECT_THROW(read<Grant>(R"({"name":"n","client":"c","scopes":[],"appIds":[1.5]})"), DecodeError);
    EXPECT_THROW(read<Grant>(R"({"name":"n","client":"c","scopes":[],"appIds":[9223372036854775808]})"), DecodeError);
}

TEST(AccountModels, TheAccountWithAndWithoutItsQuota) {
    std::string base = std::string(R"({"grant":)") + grantJson;
    // A missing quota and a null quota both decode as no quota.
    for (const std::string& text : std::vector<std::string>{base + "}", base + R"(,"quota":null})"}) {
        auto me = read<Me>(text);
        EXPECT_FALSE(me.quota) << text;
        EXPECT_FALSE(me.email);
    }

    auto me = read<Me>(base + R"(,"email":"ada@example.com","quota":{
        "window":{"used":12,"limit":100,"resetsAt":"2025-01-31T10:30:00+01:00"},
        "week":{"used":340,"limit":2000}}})");
    EXPECT_EQ(me.email, "ada@example.com");
    ASSERT_TRUE(me.quota);
    EXPECT_EQ(me.quota->window.used, 12);
    EXPECT_EQ(me.quota->window.limit, 100);
    // The +01:00 offset is applied on decoding, so the reset comes back in UTC one hour earlier.
    EXPECT_EQ(IsoDate::format(*me.quota->window.resetsAt), "2025-01-31T09:30:00Z");
    EXPECT_FALSE(me.quota->week.resetsAt);

    // Encoding the decoded account and decoding it again gives the same JSON.
    auto again = read<Me>(me.encode().dump());
    EXPECT_EQ(again.encode(), me.encode());

    // Without a grant the account doesn't decode, even with an email.
    EXPECT_THROW(read<Me>(R"({"email":"a@b.c"})"), DecodeError);
    EXPECT_THROW(read<Me>(base + R"(,"quota":{"window":{"used":1,"limit":2}}})"), DecodeError) << "week is required";
    // A reset time with fractional seconds, or a date with no time part, is refused.
    EXPECT_THROW(read<Me>(base + R"(,"quota":{"window":{"used":1,"limit":2,"resetsAt":"2025-01-31T09:30:00.123Z"},
        "week":{"used":1,"limit":2}}})"),
                 DecodeError);
    EXPECT_THROW(read<Me>(base + R"(,"quota":{"window":{"used":1,"limit":2,"resetsAt":"2025-01-31"},
        "week":{"used":1,"limit":2}}})"),
                 DecodeError);
}

// Two local answer shapes for pollingOf: one with no polling member, and one whose polling is
// optional.
struct VersionsWait {
    std::string cursor;
};
struct BuildsWait {
    std::string cursor;
    std::optional<std::int64_t> polling;
};

TEST(AccountModels, PollingIsOnlyInAnswersThatCarryIt) {
    // A type without the member yields nothing; one with it yields its value, or nothing when
    // unset.
    EXPECT_FALSE(pollingOf(VersionsWait{"c1"}));
    EXPECT_EQ(pollingOf(BuildsWait{"c2", 30}), 30);
    EXPECT_FALSE(pollingOf(BuildsWait{"c3", std::nullopt}));
}

} // namespace
} // namespace morvu::AccountModelTests
