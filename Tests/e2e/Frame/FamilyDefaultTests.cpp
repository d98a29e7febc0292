// Families that run one of their commands when named alone (`submit 1.2`, `versions`): the
// default command's options and arguments belong to it, not to the family's other commands nor
// to the family's help.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace FamilyDefaultTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RecordedRequest;
using morvu::test::RunResult;
using morvu::test::TempDir;

using FamilyDefault = morvu::test::ToolTest;

using Words = std::vector<std::string>;

Words joined(std::initializer_list<Words> parts) {
    Words words;
    for (const auto& part : parts) words.insert(words.end(), part.begin(), part.end());
    return words;
}

// What a run did: how it ended, what it printed and every request it sent.
struct Outcome {
    RunResult result;
    std::vector<std::string> requests;
};

std::string described(const RecordedRequest& request) {
    return request.method + " " + request.path + "?" + request.rawQuery + " " + request.body;
}

// Answers that let the commands below get as far as sending: versions with App Review, a review,
// a flag. Anything else the service doesn't know.
void serve(FakeService& service) {
    using morvu::test::Answers::version;
    const std::string versions =
        Json{{"versions",
              {version("ver_ios_12", "ios", "1.2", "metadatarejected"),
               version("ver_mac_20", "macos", "2.0", "inreview", {{"inReview", true}})}}}
            .dump();
    for (const std::string app : {"1234567", "7654321"}) {
        service.on("GET", "/v1/apps/" + app + "/versions").json(200, versions);
        service.on("POST", "/v1/apps/" + app + "/versions/ver_ios_12/cancel").json(200, "{}");
        service.on("POST", "/v1/apps/" + app + "/versions/ver_mac_20/cancel").json(200, "{}");
        service.on("POST", "/v1/apps/" + app + "/reviews/replies").json(200, R"({"waits":false})");
        service.on("PUT", "/v1/apps/" + app + "/flags/dark/appstore").json(200, R"({"result":{"ok":true}})");
        service.on("PUT", "/v1/apps/" + app + "/updates/messages").json(200, R"({"saved":true})");
    }
}

// In a repository linked to app 1234567, as the user who types another app's ID.
Outcome run(const TempDir& repo, const Words& words) {
    FakeService service;
    serve(service);
    Outcome outcome{morvu::test::Run(words).service(service).token("t").cwd(repo.path()).go(), {}};
    for (const auto& request : service.requests()) outcome.requests.push_back(described(request));
    return outcome;
}

// The two runs did the same: the same status, outputs and requests.
void expectAlike(const Outcome& typed, const Outcome& expected) {
    EXPECT_EQ(typed.result.exit, expected.result.exit) << typed.result.err;
    EXPECT_EQ(typed.result.out, expected.result.out);
    EXPECT_EQ(typed.result.err, expected.result.err);
    EXPECT_EQ(typed.requests, expected.requests);
}

// An option typed between the family's word and its subcommand's word is that subcommand's, read
// exactly as if typed after its word; one the subcommand doesn't have is refused with nothing sent.
TEST_F(FamilyDefault, AnOptionBeforeTheSubcommandWordIsTheSubcommands) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Case {
        Words family, options, subcommand;
    };
    const Words app{"--app", "1234567"};
    const std::vector<Case> taken{
        {{"submit"}, {"-n"}, {"cancel", "1.2"}},
        {{"submit"}, {"--dry-run"}, {"cancel", "1.2"}},
        {{"submit"}, {"-a", "7654321"}, {"cancel", "1.2"}},
        {{"submit"}, {"--json"}, {"cancel", "1.2"}},
        {{"submit"}, {"--output", "json"}, {"cancel", "1.2"}},
        {{"submit"}, {"--platform", "macos"}, {"cancel"}},
        {{"submit"}, {"--app=7654321", "-n"}, {"cancel", "1.2"}},
        // Short forms, and a value that is also a subcommand's word.
        {{"submit"}, {"-a7654321"}, {"cancel", "1.2"}},
        {{"submit"}, {"-na", "7654321"}, {"cancel", "1.2"}},
        {{"submit"}, {"-pmacos", "-n"}, {"cancel"}},
        {{"submit"}, {"--app", "cancel"}, {"cancel", "1.2"}},
        {{"kit"}, {"--app", "flags"}, {"flags", "set", "dark", "off"}},
        {{"testflight"}, {"--app", "info"}, {"groups"}},
        {{"reviews"}, {"-a", "7654321"}, {"reply", "55", "--text", "hi"}},
        {{"reviews"}, {"--json"}, {"reply", "55", "--text", "hi"}},
        {{"kit", "flags"}, {"-a", "7654321"}, {"set", "dark", "off"}},
        {{"kit", "flags"}, {"--json"}, {"set", "dark", "off"}},
        // Through two families: kit's options, then flags', are set's.
        {{"kit"}, {"-a", "7654321"}, {"flags", "set", "dark", "off"}},
        {{"builds"}, {"-a", "7654321"}, {"latest"}},
        {{"testers"}, {"-a", "7654321"}, {"remove", "a@example.com"}},
        {{"versions"}, {"-a", "7654321"}, {"create", "1.3"}},
        {{"versions"}, {"--platform", "macos"}, {"create", "1.3"}},
        {{"events"}, {"-a", "7654321"}, {"view", "e1"}},
        {{"products"}, {"-a", "7654321"}, {"view", "com.x"}},
        {{"email"}, {"-a", "7654321"}, {"view", "5"}},
        {{"availability"}, {"-a", "7654321"}, {"add", "--regions", "fr"}},
        {{"offer-codes"}, {"-a", "7654321"}, {"deactivate", "com.x", "--offer", "o1"}},
        {{"testflight", "info"}, {"-a", "7654321"}, {"set", "--sign-in-required"}},
        {{"kit", "whats-new"}, {"-a", "7654321"}, {"testflight", "1", "on"}},
        {{"kit", "experiments"}, {"-a", "7654321"}, {"delete", "x"}},
        {{"kit", "update-prompts"}, {"-a", "7654321"}, {"strict", "on"}},
        {{"metadata", "categories"}, {"-a", "7654321"}, {"set", "--primary", "Games"}},
        {{"config"}, {"--json"}, {"screenshot-folders"}},
        // Options the family's default command lacks, or reads otherwise, are the subcommand's too.
        {{"kit", "flags"}, {"--dry-run"}, {"set", "dark", "off"}},
        {{"reviews"}, {"-n"}, {"reply", "55", "--text", "hi"}},
        {{"reviews"}, {"--text="}, {"reply", "55"}},
        {{"availability"}, {"-a", "7654321", "--regions", "FR"}, {"add", "-yn"}},
        // Refused alike, the option named as the subcommand names it.
        {{"submit"}, {"-p", "xyz"}, {"cancel", "1.2"}},
        {{"submit"}, {"-a", "\xff"}, {"cancel", "1.2"}},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(testing::PrintToString(joined({c.family, c.options, c.subcommand})));
        const Outcome before = run(repo, joined({c.family, c.options, c.subcommand}));
        const Outcome after = run(repo, joined({c.family, {c.subcommand.front()}, c.options,
                                                Words(c.subcommand.begin() + 1, c.subcommand.end())}));
        const Outcome without = run(repo, joined({c.family, c.subcommand}));
        expectAlike(before, after);
        // The option changes what the command does, so the two above agreeing says it was read.
        EXPECT_TRUE(after.result.out != without.result.out || after.result.err != without.result.err ||
                    after.requests != without.requests)
            << after.result.out << after.result.err;
    }

    struct Refused {
        Words words;
        std::string said;
    };
    const std::vector<Refused> refused{
        // The family's default command has the option, the named subcommand hasn't.
        {{"reviews", "--unread", "reply", "55", "--text", "hi"}, "--unread"},
        {{"kit", "flags", "--testflight", "rollout", "dark", "--steps", "5,25", "--every", "1"}, "--testflight"},
        // The default command's argument given to another command.
        {{"submit", "1.2", "cancel"}, "1.2"},
        {{"offer-codes", "com.x", "create", "com.y", "--name", "n", "--for", "all"}, "com.x"},
        // An option's value stays with it, and only the option is named.
        {{"reviews", "--before", "5", "reply", "55", "--text", "hi"}, "not expected: --before\n"},
        // Neither has it.
        {{"versions", "--bogus", "list"}, "--bogus"},
        {{"submit", "--yes", "cancel", "1.2"}, "--yes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const Outcome outcome = run(repo, c.words);
        EXPECT_EQ(outcome.result.exit, 2) << outcome.result.err;
        EXPECT_NE(outcome.result.err.find(c.said), std::string::npos) << outcome.result.err;
        EXPECT_EQ(outcome.result.out, "");
        EXPECT_TRUE(outcome.requests.empty());
    }
}

// Under kit, --text is a switch of `flags set` and takes the words of `update-prompts message`.
// Typed before the subcommand words, it is read as the command they name reads it; where no
// reading of it names a command that reads it so, the line is refused naming it, with nothing
// sent: never a change with a text the user didn't give, nor one without the dry run asked for.
TEST_F(FamilyDefault, AnOptionTheSubcommandsReadInTwoWaysIsReadAsTheNamedCommandReadsIt) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    const Words message{"update-prompts", "message"};
    const Words rest{"--kind", "available", "--language", "en", "--app", "1234567"};
    const Words set{"flags", "set", "dark", "on"};
    struct Case {
        Words typed, asIfTyped;
        bool sends = true;
    };
    const std::vector<Case> taken{
        {joined({{"kit", "--text", "Hello"}, message, rest}), joined({{"kit"}, message, {"--text", "Hello"}, rest})},
        {joined({{"kit", "--text=Hello"}, message, rest}), joined({{"kit"}, message, {"--text=Hello"}, rest})},
        {joined({{"kit", "--text", "Hello", "-n"}, message, rest}), joined({{"kit"}, message, {"--text", "Hello", "-n"}, rest})},
        {joined({{"kit", "--text"}, set}), joined({{"kit"}, set, {"--text"}})},
        // A switch given a value, refused alike.
        {joined({{"kit", "--text=yes"}, set}), joined({{"kit"}, set, {"--text=yes"}}), false},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        const Outcome typed = run(repo, c.typed);
        const Outcome expected = run(repo, c.asIfTyped);
        expectAlike(typed, expected);
        EXPECT_EQ(expected.requests.empty(), !c.sends) << expected.result.err;
    }

    const std::vector<Words> refused{
        joined({{"kit", "--text"}, message, {"-n"}, rest}),
        joined({{"kit", "--text"}, message, {"Bye"}, rest}),
        joined({{"kit", "--text"}, message, rest}),
        joined({{"kit", "-n", "--text"}, message, {"Bye"}, rest}),
    };
    for (const auto& words : refused) {
        SCOPED_TRACE(testing::PrintToString(words));
        const Outcome outcome = run(repo, words);
        EXPECT_EQ(outcome.result.exit, 2) << outcome.result.err;
        EXPECT_EQ(outcome.result.err.rfind("The following argument was not expected: --text\n", 0), 0u) << outcome.result.err;
        EXPECT_EQ(outcome.result.out, "");
        EXPECT_TRUE(outcome.requests.empty()) << testing::PrintToString(outcome.requests);
    }
}

// "--" right after an option that takes a value is its value, typed before the subcommand's word as
// after it: the request is the same, with "--" as the text.
TEST_F(FamilyDefault, DashDashAfterAnOptionBeforeTheSubcommandWordIsItsValue) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Case {
        Words typed, asIfTyped;
        std::string sent; // in the body of the request sent
    };
    const std::vector<Case> cases{
        {{"kit", "update-prompts", "--text", "--", "message", "--kind", "optional", "--language", "en", "--app", "1234567"},
         {"kit", "update-prompts", "message", "--text", "--", "--kind", "optional", "--language", "en", "--app", "1234567"},
         R"({"kind":"optional","texts":{"en":"--"}})"},
        {{"testflight", "info", "--notes", "--", "set", "--app", "1234567"},
         {"testflight", "info", "set", "--notes", "--", "--app", "1234567"},
         R"({"fields":{"notes":"--"}})"},
        {{"kit", "--text", "--", "update-prompts", "message", "--kind", "optional", "--language", "en"},
         {"kit", "update-prompts", "message", "--text", "--", "--kind", "optional", "--language", "en"},
         R"("texts":{"en":"--"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        const Outcome typed = run(repo, c.typed);
        const Outcome expected = run(repo, c.asIfTyped);
        expectAlike(typed, expected);
        ASSERT_EQ(typed.requests.size(), 1u) << typed.result.err;
        EXPECT_NE(typed.requests.front().find(c.sent), std::string::npos) << typed.requests.front();
    }
}

// A cluster of short options before the subcommand's word, one of whose letters the command named
// hasn't, is refused as typed, with nothing sent.
TEST_F(FamilyDefault, AClusterTheCommandCantTakeIsNamedAsTyped) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Case {
        Words words;
        std::string said;
    };
    const std::vector<Case> cases{
        {{"kit", "-np", "ios", "flags", "on", "dark"}, "The following argument was not expected: -np\n"},
        {{"kit", "flags", "-nq", "on", "dark"}, "The following argument was not expected: -nq\n"},
        // The letter alone is named with the word it would have taken, as before.
        {{"kit", "-p", "ios", "flags", "on", "dark"}, "The following arguments were not expected: -p ios\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const Outcome outcome = run(repo, c.words);
        EXPECT_EQ(outcome.result.exit, 2) << outcome.result.err;
        EXPECT_EQ(outcome.result.err.rfind(c.said, 0), 0u) << outcome.result.err;
        EXPECT_EQ(outcome.result.out, "");
        EXPECT_TRUE(outcome.requests.empty()) << testing::PrintToString(outcome.requests);
    }
}

// Forty options before the subcommand's word are read as when typed after it, as quickly.
TEST_F(FamilyDefault, ManyOptionsBeforeTheSubcommandWordAreReadAsAfterIt) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    Words adds;
    for (int k = 1; k <= 40; ++k) adds.insert(adds.end(), {"--add", "g" + std::to_string(k)});
    const Outcome typed = run(repo, joined({{"builds"}, adds, {"distribute", "45", "-n"}}));
    const Outcome expected = run(repo, joined({{"builds", "distribute"}, adds, {"45", "-n"}}));
    EXPECT_FALSE(typed.result.timedOut);
    expectAlike(typed, expected);
    EXPECT_NE(typed.result.exit, 2) << typed.result.err;
}

// Options typed before several subcommand words are the last command's, wherever they stand.
TEST_F(FamilyDefault, OptionsBeforeSeveralSubcommandWordsAreTheLastCommands) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Case {
        Words typed, asIfTyped;
    };
    const std::vector<Case> cases{
        {{"kit", "-a", "7654321", "flags", "-n", "set", "dark", "on"},
         {"kit", "flags", "set", "dark", "on", "-a", "7654321", "-n"}},
        {{"kit", "-n", "flags", "--app=7654321", "set", "dark", "on"},
         {"kit", "flags", "set", "dark", "on", "-n", "--app=7654321"}},
        {{"kit", "--json", "flags", "set", "dark", "on", "-a", "7654321"},
         {"kit", "flags", "set", "dark", "on", "-a", "7654321", "--json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        const Outcome typed = run(repo, c.typed);
        const Outcome expected = run(repo, c.asIfTyped);
        expectAlike(typed, expected);
        EXPECT_FALSE(expected.requests.empty()) << expected.result.err;
    }
}

// The parser's message about an option of a family's default command names the option as the
// same words after the default command's word do, whatever the family.
TEST_F(FamilyDefault, AMessageAboutTheDefaultCommandsOptionNamesIt) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Case {
        Words family;
        std::string byDefault; // the word of the command the family runs alone
        Words words;
        std::string named;
    };
    const Words twoApps{"-a", "1234567", "-a", "7654321"};
    const std::vector<Case> cases{
        {{"submit"}, "send", {"1.2", "--timeout", "abc"}, "--timeout: "},
        {{"submit"}, "send", {"-p", "xyz"}, "--platform: "},
        {{"submit"}, "send", {"-a", "\xff"}, "The value of --app isn't"},
        {{"submit"}, "send", {"\xff"}, "The argument <version> isn't"},
        {{"versions"}, "list", {"-o", "xml"}, "--output: "},
        {{"versions"}, "list", twoApps, "--app: "},
        {{"reviews"}, "list", {"--before", "xyz"}, "--before: "},
        {{"events"}, "list", {"-o", "xml"}, "--output: "},
        {{"config"}, "show", {"-o", "xml"}, "--output: "},
        {{"testers"}, "list", twoApps, "--app: "},
        {{"products"}, "list", twoApps, "--app: "},
        {{"email"}, "list", twoApps, "--app: "},
        {{"offer-codes"}, "list", twoApps, "--app: "},
        {{"availability"}, "list", twoApps, "--app: "},
        {{"builds"}, "list", twoApps, "--app: "},
        {{"kit"}, "view", twoApps, "--app: "},
        {{"kit", "flags"}, "list", twoApps, "--app: "},
        {{"kit", "experiments"}, "list", twoApps, "--app: "},
        {{"kit", "update-prompts"}, "view", twoApps, "--app: "},
        {{"kit", "whats-new"}, "list", twoApps, "--app: "},
        {{"testflight", "info"}, "view", twoApps, "--app: "},
        {{"metadata", "categories"}, "view", twoApps, "--app: "},
        {{"metadata", "age-rating"}, "view", twoApps, "--app: "},
        {{"metadata", "content-rights"}, "view", twoApps, "--app: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(joined({c.family, c.words})));
        const Outcome alone = run(repo, joined({c.family, c.words}));
        const Outcome named = run(repo, joined({c.family, {c.byDefault}, c.words}));
        EXPECT_EQ(alone.result.exit, 2) << alone.result.err;
        EXPECT_EQ(alone.result.err, named.result.err);
        EXPECT_NE(alone.result.err.find(c.named), std::string::npos) << alone.result.err;
        EXPECT_TRUE(alone.requests.empty());
    }

    // The root's own option, left out of its help like --help, is named too.
    const auto script = Run{"--generate-completion-script", "powershell"}.go();
    EXPECT_EQ(script.exit, 2);
    EXPECT_EQ(script.err.rfind("--generate-completion-script: powershell not in {bash,zsh,fish}\n", 0), 0u) << script.err;
}

// A family named alone runs its default command, so that command's options and arguments work on
// the family, but its help lists only what the family itself takes.
TEST_F(FamilyDefault, TheHelpOfAFamilyListsNoneOfItsDefaultCommands) {
    for (const Words& family : std::vector<Words>{{"submit"}, {"offer-codes"}, {"config"}, {"versions"}, {"builds"},
                                                  {"testers"}, {"reviews"}, {"kit"}, {"kit", "flags"},
                                                  {"testflight", "info"}, {"events"}, {"products"}, {"availability"}}) {
        SCOPED_TRACE(testing::PrintToString(family));
        const auto help = Run(joined({family, {"--help"}})).go();
        EXPECT_EQ(help.exit, 0) << help.err;
        std::string path;
        for (const auto& word : family) path += " " + word;
        EXPECT_NE(help.out.find("\nUsage: morvu" + path + " [OPTIONS] [SUBCOMMAND]\n"), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find("Positionals:"), std::string::npos) << help.out;
        // Help's own option, alone in its section.
        const auto options = help.out.find("\nOptions:\n");
        ASSERT_NE(options, std::string::npos) << help.out;
        const auto listed = help.out.substr(options + 1, help.out.find("\n\n", options + 1) - options - 1);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << listed;
        EXPECT_NE(listed.find("-h,--help"), std::string::npos) << listed;
    }

    // A required argument of the default command shows as required where it is that command's.
    const auto list = Run{"offer-codes", "list", "--help"}.go();
    EXPECT_NE(list.out.find("\nUsage: morvu offer-codes list [OPTIONS] product-id\n"), std::string::npos) << list.out;
    auto missing = Run{"offer-codes", "list", "--app", "1234567"}.token("t").go();
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(missing.err.find("product-id is required"), std::string::npos) << missing.err;
    auto alone = Run{"offer-codes", "--app", "1234567"}.token("t").go();
    EXPECT_EQ(alone.exit, 2);
    EXPECT_NE(alone.err.find("product-id is required"), std::string::npos) << alone.err;
}

} // namespace FamilyDefaultTests
