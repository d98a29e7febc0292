#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Models/Builds.h"
#include "MorvuCLI/Models/Daroro.h"
#include "MorvuCLI/Models/Events.h"
#include "MorvuCLI/Models/Kit.h"
#include "MorvuCLI/Models/Reviews.h"
#include "MorvuCLI/Models/StoreProducts.h"
#include "MorvuCLI/Models/StoreVersions.h"
#include "MorvuCLI/Models/TestInfo.h"

using morvu::Json;
using morvu::Next;
using Commands = Next::Commands;

namespace {

constexpr std::int64_t app = 1234567890;

morvu::StoreVersion version(std::string state, std::string platform = "ios") {
    morvu::StoreVersion v;
    v.versionId = "v1";
    v.version = "2.1";
    v.platform = std::move(platform);
    v.state = std::move(state);
    return v;
}

morvu::StoreProduct product(std::optional<std::string> state) {
    morvu::StoreProduct p;
    p.productId = "com.koala.pro";
    p.kind = "autorenewable";
    p.state = std::move(state);
    return p;
}

morvu::ManagedBuild build(std::string state) {
    morvu::ManagedBuild b;
    b.buildId = "b1";
    b.platform = "ios";
    b.number = "42";
    b.state = std::move(state);
    return b;
}

} // namespace

TEST(NextCommand, PlatformOnlyBesideIosAndTheAppLast) {
    EXPECT_EQ(Next::command("release now", app, "ios"), "morvu release now --app 1234567890");
    EXPECT_EQ(Next::command("release now", app), "morvu release now --app 1234567890");
    EXPECT_EQ(Next::command("release now", app, "macos"), "morvu release now --platform macos --app 1234567890");
    // a platform word the service made up is still one shell word
    EXPECT_EQ(Next::command("release now", app, "watch os"), "morvu release now --platform 'watch os' --app 1234567890");
}

TEST(NextCommand, NeedsBecomeCommandsFirstKeyWins) {
    std::vector<Next::Need> needs{{"a", "first", "one"}, {"b", "second", "two"}, {"a", "again", "three"}};
    EXPECT_EQ(Next::commandsFor(needs, 7), (Commands{{"a", "morvu one --app 7"}, {"b", "morvu two --app 7"}}));
    EXPECT_TRUE(Next::commandsFor({}, 7).empty());
}

TEST(NextVersion, ByState) {
    auto editable = version("prepareforsubmission", "macos");
    editable.editable = true;
    EXPECT_EQ(Next::version(editable, 1), (Commands{
                                              {"check", "morvu release check 2.1 --platform macos --app 1"},
                                              {"pushListing", "morvu metadata push 2.1 --platform macos --app 1"},
                                              {"submit", "morvu submit send 2.1 --platform macos --app 1"},
                                          }));
    editable.deletable = true;
    EXPECT_EQ(Next::version(editable, 1).at("delete"), "morvu versions delete 2.1 --platform macos --app 1");

    // deletable alone suggests nothing: deleting goes with editing
    auto deletable = version("prepareforsubmission");
    deletable.deletable = true;
    EXPECT_TRUE(Next::version(deletable, 1).empty());

    auto inReview = version("inreview");
    inReview.inReview = true;
    EXPECT_EQ(Next::version(inReview, 1), (Commands{{"cancel", "morvu submit cancel 2.1 --app 1"}}));
    EXPECT_EQ(Next::version(version("readyforreview"), 1), (Commands{{"submit", "morvu submit send 2.1 --app 1"}}));
    EXPECT_EQ(Next::version(version("pendingdeveloperrelease"), 1), (Commands{{"release", "morvu release now --app 1"}}));
    EXPECT_TRUE(Next::version(version("readyfordistribution"), 1).empty());

    // a version string from the service is quoted when it needs it
    auto odd = version("readyforreview");
    odd.version = "2.1 beta";
    EXPECT_EQ(Next::version(odd, 1).at("submit"), "morvu submit send '2.1 beta' --app 1");
}

TEST(NextVersion, PhasedReleaseReplacesTheMap) {
    auto live = version("readyfordistribution");
    live.live = true;
    live.inReview = true;
    live.editable = true;
    live.phased = morvu::StorePhasedRelease{"active"};
    EXPECT_EQ(Next::version(live, 1), (Commands{{"pause", "morvu release phased pause --app 1"},
                                                {"complete", "morvu release phased complete --app 1"}}));
    live.phased->state = "paused";
    EXPECT_EQ(Next::version(live, 1), (Commands{{"resume", "morvu release phased resume --app 1"},
                                                {"complete", "morvu release phased complete --app 1"}}));
    live.phased->state = "complete";
    EXPECT_EQ(Next::version(live, 1).count("cancel"), 1u);
    EXPECT_EQ(Next::version(live, 1).count("complete"), 0u);
    // not live: the phased state does not count
    live.live = false;
    live.phased->state = "active";
    EXPECT_EQ(Next::version(live, 1).count("pause"), 0u);
}

TEST(NextProduct, ByState) {
    struct Case {
        std::optional<std::string> state;
        bool submit, remove;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, false, true},
             {"readytosubmit", true, true},
             {"rejected", true, true},
             {"developeractionneeded", true, true},
             {"missingmetadata", false, true},
             {"approved", false, false},
             {"waitingforreview", false, false},
             {"inreview", false, false},
             {"removedfromsale", false, false},
             {"developerremovedfromsale", false, false},
         }) {
        auto map = Next::product(product(c.state), 9);
        EXPECT_EQ(map.at("view"), "morvu products view com.koala.pro --app 9");
        EXPECT_EQ(map.count("submit"), c.submit ? 1u : 0u) << c.state.value_or("(none)");
        EXPECT_EQ(map.count("delete"), c.remove ? 1u : 0u) << c.state.value_or("(none)");
        if (c.submit) {
            EXPECT_EQ(map.at("submit"), "morvu products submit com.koala.pro --app 9");
        }
        if (c.remove) {
            EXPECT_EQ(map.at("delete"), "morvu products delete com.koala.pro --app 9");
        }
    }
}

TEST(NextProduct, DetailsNeedsInTheServiceOrder) {
    morvu::ProductDetails d;
    d.product = product("missingmetadata");
    d.group = morvu::StoreGroup{"g1", "Koala Club"};
    d.missing = {"availability", "grouplocalization", "price", "reviewscreenshot", "localization", "somethingnew"};
    auto needs = Next::needs(d);
    EXPECT_EQ(needs, (std::vector<Next::Need>{
                         {"availability", "where it's on sale", "availability set --product com.koala.pro --regions <regions>"},
                         {"localizeGroup", "the group's language",
                          "products localize --group 'Koala Club' --language en-US --display-name <name>"},
                         {"price", "a price", "prices set --product com.koala.pro <price>"},
                         {"reviewScreenshot", "a review screenshot", "products review-screenshot com.koala.pro <file>"},
                         {"localize", "a language",
                          "products localize com.koala.pro --language en-US --display-name <name> --description <text>"},
                     }));
    EXPECT_EQ(Next::productDetails(d, 9).size(), 5u);
    EXPECT_EQ(Next::productDetails(d, 9).at("price"), "morvu prices set --product com.koala.pro <price> --app 9");

    // without a group name the group is the empty word
    d.group.reset();
    d.missing = {"grouplocalization"};
    EXPECT_EQ(Next::needs(d).at(0).words, "products localize --group '' --language en-US --display-name <name>");

    // only unknown entries: nothing to suggest, and no submit either
    d.missing = {"somethingnew"};
    EXPECT_TRUE(Next::productDetails(d, 9).empty());
    d.missing.clear();
    EXPECT_EQ(Next::productDetails(d, 9), (Commands{{"submit", "morvu products submit com.koala.pro --app 9"}}));
}

TEST(NextTestInfo, Needs) {
    morvu::TestInfo info;
    info.missing = {"contact", "feedbackemail", "description", "feedbackEmail", "privacy"};
    auto needs = Next::needs(info);
    ASSERT_EQ(needs.size(), 4u);
    EXPECT_EQ(needs[0].label, "a contact");
    EXPECT_EQ(needs[1], (Next::Need{"feedbackEmail", "a feedback email",
                                    "testflight info set --language en-US --feedback-email <address>"}));
    EXPECT_EQ(needs[2].words, "testflight info set --language en-US --description <text>");
    // both spellings of the feedback address mean the one need
    EXPECT_EQ(Next::commandsFor(needs, 5).size(), 3u);
}

TEST(NextEvent, ByFlagsAndQuotedName) {
    morvu::StoreEvent e;
    e.eventId = "6450001";
    EXPECT_EQ(Next::event(e, 3), (Commands{{"view", "morvu events view 6450001 --app 3"}}));

    e.name = "Spring Sale";
    e.editable = e.inReview = e.published = e.deletable = true;
    EXPECT_EQ(Next::event(e, 3), (Commands{
                                     {"view", "morvu events view 'Spring Sale' --app 3"},
                                     {"submit", "morvu events submit 'Spring Sale' --app 3"},
                                     {"cancel", "morvu events cancel 'Spring Sale' --app 3"},
                                     {"reschedule", "morvu events set 'Spring Sale' --ends <time> --app 3"},
                                     {"delete", "morvu events delete 'Spring Sale' --app 3"},
                                 }));
    e.published = false;
    e.approved = true;
    EXPECT_EQ(Next::event(e, 3).count("reschedule"), 1u);
    // a quote in a name cannot end the word early
    e.name = "Koala's Day";
    EXPECT_EQ(Next::event(e, 3).at("view"), "morvu events view 'Koala'\\''s Day' --app 3");
}

TEST(NextEvent, DetailsAndNeeds) {
    morvu::EventDetails d;
    d.event.eventId = "6450001";
    d.event.name = "Spring Sale";
    d.missing = {"schedule", "deeplink", "details", "unknown"};
    EXPECT_EQ(Next::needs(d), (std::vector<Next::Need>{
                                  {"schedule", "its dates", "events set 'Spring Sale' --starts <time> --ends <time>"},
                                  {"deepLink", "a deep link", "events set 'Spring Sale' --deep-link <url>"},
                                  {"details", "its details page", "events details 'Spring Sale' <file>"},
                              }));
    EXPECT_EQ(Next::eventDetails(d, 3).size(), 3u);

    d.missing.clear();
    d.event.editable = true;
    d.event.deletable = true;
    EXPECT_EQ(Next::eventDetails(d, 3), (Commands{{"submit", "morvu events submit 'Spring Sale' --app 3"}}));
    d.event.editable = false;
    EXPECT_EQ(Next::eventDetails(d, 3), Next::event(d.event, 3));
}

TEST(NextBuild, ByState) {
    auto testing = build("testing");
    testing.platform = "tvos";
    testing.canSubmit = testing.canDeclareExempt = true;
    EXPECT_EQ(Next::build(testing, 2), (Commands{
                                           {"compliance", "morvu builds compliance 42 --platform tvos --app 2"},
                                           {"submit", "morvu builds submit 42 --platform tvos --app 2"},
                                           {"distribute", "morvu builds distribute 42 --add <group> --platform tvos --app 2"},
                                           {"whatToTest", "morvu builds test-notes 42 <text> --platform tvos --app 2"},
                                           {"expire", "morvu builds expire 42 --platform tvos --app 2"},
                                       }));
    EXPECT_EQ(Next::build(build("internalonly"), 2).size(), 3u);
    EXPECT_EQ(Next::build(build("missingcompliance"), 2), (Commands{{"expire", "morvu builds expire 42 --app 2"}}));
    for (const char* state : {"expired", "processing", "failed"}) EXPECT_TRUE(Next::build(build(state), 2).empty()) << state;

    auto upload = build("testing");
    upload.upload = true;
    upload.canSubmit = true;
    EXPECT_TRUE(Next::build(upload, 2).empty());
}

TEST(NextReview, ReplyAndMarkRead) {
    morvu::Review r;
    r.reviewId = 9'007'199'254'740'993; // beyond a double's whole numbers
    EXPECT_EQ(Next::review(r, 4), (Commands{
                                      {"reply", "morvu reviews reply 9007199254740993 --text <reply> --app 4"},
                                      {"markRead", "morvu reviews mark-read 9007199254740993 --app 4"},
                                  }));
    r.read = true;
    EXPECT_EQ(Next::review(r, 4).size(), 1u);
}

TEST(NextDaroro, WriteOrApply) {
    morvu::DaroroAnswer none, empty, some;
    empty.percentages.emplace();
    some.percentages = std::map<std::string, morvu::Decimal>{{"in", morvu::Decimal::parse("-35").value()}};
    morvu::DaroroAsk plain, asked{"--index worldbank --strength 80%"};

    EXPECT_TRUE(Next::daroro(none, "com.koala.pro", asked, false, 6).empty());
    EXPECT_TRUE(Next::daroro(empty, "com.koala.pro", asked, false, 6).empty());
    EXPECT_EQ(Next::daroro(some, "com.koala.pro", asked, true, 6),
              (Commands{{"apply", "morvu prices set --product com.koala.pro --app 6"}}));
    EXPECT_EQ(Next::daroro(some, "com.koala.pro", plain, false, 6),
              (Commands{{"write", "morvu prices parity com.koala.pro --write --app 6"},
                        {"apply", "morvu prices set --product com.koala.pro --parity --app 6"}}));
    EXPECT_EQ(Next::daroro(some, "com.koala.pro", asked, false, 6),
              (Commands{{"write", "morvu prices parity com.koala.pro --index worldbank --strength 80% --write --app 6"},
                        {"apply", "morvu prices set --product com.koala.pro --parity --index worldbank --strength 80% --app 6"}}));
}

TEST(NextFlag, OnOffDeleteRollout) {
    morvu::FeatureFlag f;
    f.key = "new_maps";
    f.type = "bool";
    EXPECT_EQ(Next::flag(f, 8), (Commands{
                                    {"off", "morvu kit flags off new_maps --app 8"},
                                    {"delete", "morvu kit flags delete new_maps --app 8"},
                                    {"rollout", "morvu kit flags rollout new_maps --steps 5,25,50,100 --every 1 --app 8"},
                                }));
    f.off = true;
    f.type = "string";
    f.key = "theme colour";
    EXPECT_EQ(Next::flag(f, 8), (Commands{
                                    {"on", "morvu kit flags on 'theme colour' --app 8"},
                                    {"delete", "morvu kit flags delete 'theme colour' --app 8"},
                                }));
}

TEST(NextRecord, EachOnlyWithAKey) {
    EXPECT_FALSE(Next{}.each.has_value());
    EXPECT_FALSE(Next({}, std::nullopt, {Commands{{"a", "b"}}}).each.has_value());
    Next listing({}, "versions", {Commands{{"a", "b"}}});
    ASSERT_TRUE(listing.each.has_value());
    EXPECT_EQ(listing.each->key, "versions");
}

TEST(NextJson, TopLevelHintsReplaceAnyNext) {
    Next next(Commands{{"submit", "morvu submit send 2.1 --app 1"}});
    auto out = morvu::Format::json(R"({"version":"2.1","next":"cursor-abc","path":"a/b"})", next);
    EXPECT_EQ(morvu::JsonText::parse(out),
              Json::parse(R"({"version":"2.1","next":{"submit":"morvu submit send 2.1 --app 1"},"path":"a/b"})"));
    EXPECT_NE(out.find("\"a/b\""), std::string::npos); // slashes stay as they are

    // without commands the answer's own next stays
    auto kept = morvu::Format::json(R"({"next":"cursor-abc","items":[]})", Next({}, "items", {}));
    EXPECT_EQ(morvu::JsonText::parse(kept)["next"], "cursor-abc");
}

TEST(NextJson, PerElementHintsOnlyForNonEmptyMaps) {
    Next next({}, "versions", {Commands{{"submit", "s0"}}, Commands{}, Commands{{"cancel", "c2"}}});
    auto out = morvu::Format::json(R"({"versions":[{"v":0},{"v":1,"next":"old"},{"v":2,"next":"old"},{"v":3}]})", next);
    auto read = morvu::JsonText::parse(out);
    EXPECT_EQ(read, Json::parse(R"({"versions":[{"v":0,"next":{"submit":"s0"}},{"v":1,"next":"old"},
                                                {"v":2,"next":{"cancel":"c2"}},{"v":3}]})"));
    EXPECT_FALSE(read.contains("next"));
}

TEST(NextJson, AnswersThatTakeNoHints) {
    Next both(Commands{{"a", "b"}}, "items", {Commands{{"c", "d"}}});
    // the listed member is not an array of objects: elements stay, the top level still gets its map
    auto mixed = morvu::JsonText::parse(morvu::Format::json(R"({"items":[{"x":1},2]})", both));
    EXPECT_EQ(mixed, Json::parse(R"({"items":[{"x":1},2],"next":{"a":"b"}})"));
    auto missing = morvu::JsonText::parse(morvu::Format::json(R"({"other":[{"x":1}]})", both));
    EXPECT_EQ(missing, Json::parse(R"({"other":[{"x":1}],"next":{"a":"b"}})"));

    // arrays and scalars at the top come back as the plain rendering
    for (const char* answer : {R"([{"x":1}])", "42", R"("text")"})
        EXPECT_EQ(morvu::Format::json(answer, both), morvu::Format::json(answer, std::nullopt)) << answer;
    // bytes that are not JSON come back as they are, as the plain rendering does
    EXPECT_EQ(morvu::Format::json("not json", both), morvu::Format::json("not json", std::nullopt));
    // no hints at all: the plain rendering
    EXPECT_EQ(morvu::Format::json(R"({"b":1,"a":2})", Next{}), morvu::Format::json(R"({"b":1,"a":2})", std::nullopt));
}
