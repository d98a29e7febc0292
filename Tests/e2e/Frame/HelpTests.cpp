#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace HelpTests {

using morvu::CLIError;
using Words = std::vector<std::string>;

std::string joined(const Words& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The words a help lists under "Subcommands:".
Words subcommandsIn(const std::string& help) {
    Words names;
    bool listing = false;
    for (const auto& line : linesOf(help)) {
        if (line == "Subcommands:") {
            listing = true;
        } else if (line.empty()) {
            listing = false;
        } else if (listing && line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
            // "auto-distribute, auto": a command's aliases follow its word.
            names.push_back(line.substr(2, line.find_first_of(" ,", 2) - 2));
        }
    }
    return names;
}

// What a help ends with: its discussion when it has one, else its last list.
std::string lastParagraph(const std::string& help) {
    std::string text = help;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const auto gap = text.rfind("\n\n");
    return gap == std::string::npos ? text : text.substr(gap + 2);
}

// A list the parser lays out ("Options:", "Subcommands:", ...), not a discussion.
bool isList(const std::string& paragraph) {
    const auto firstLine = paragraph.substr(0, paragraph.find('\n'));
    return !firstLine.empty() && firstLine.back() == ':';
}

// The lines of a help that describe its options.
std::vector<std::string> optionLines(const std::string& help) {
    std::vector<std::string> found;
    bool listing = false;
    for (const auto& line : linesOf(help)) {
        if (line == "Options:") listing = true;
        else if (line.empty()) listing = false;
        else if (listing) found.push_back(line);
    }
    return found;
}

// Every command's help (`morvu <words> --help`), the root's first, found by following the
// subcommands each help lists. Read once for the tests of this file, a few runs at a time.
const std::map<Words, std::string>& everyHelp() {
    static const std::map<Words, std::string> helps = [] {
        std::map<Words, std::string> found;
        std::vector<Words> waiting{{}};
        std::size_t running = 0;
        std::mutex mutex;
        std::condition_variable changed;
        auto work = [&] {
            std::unique_lock lock(mutex);
            while (true) {
                changed.wait(lock, [&] { return !waiting.empty() || running == 0; });
                if (waiting.empty()) return;
                Words path = waiting.back();
                waiting.pop_back();
                ++running;
                lock.unlock();
                Words asked = path;
                asked.push_back("--help");
                auto result = morvu::test::Run(asked).go();
                EXPECT_EQ(result.exit, 0) << joined(asked) << "\n" << result.err;
                lock.lock();
                for (const auto& name : subcommandsIn(result.out)) {
                    Words next = path;
                    next.push_back(name);
                    waiting.push_back(next);
                }
                found[path] = result.out;
                --running;
                changed.notify_all();
            }
        };
        std::vector<std::jthread> workers;
        for (int k = 0; k < 4; ++k) workers.emplace_back(work);
        workers.clear();
        return found;
    }();
    return helps;
}

const std::string& helpOf(const Words& path) {
    static const std::string none;
    const auto& helps = everyHelp();
    const auto it = helps.find(path);
    EXPECT_NE(it, helps.end()) << "no help found for morvu " << joined(path);
    return it == helps.end() ? none : it->second;
}

using Help = morvu::test::ToolTest;

TEST_F(Help, TheTreeIsReadWhole) {
    // The walk itself: a broken list of subcommands would leave the other tests little to check.
    const auto& helps = everyHelp();
    EXPECT_GT(helps.size(), 150u);
    for (const Words& path : {Words{"whoami"}, {"logout"}, {"kit", "flags", "set"}, {"assets", "screenshots", "push"},
                             {"availability", "status"}, {"testflight", "info", "set"}})
        EXPECT_EQ(helps.count(path), 1u) << joined(path);
}

// The sign-in advice and the exit codes are the root's discussion; a subcommand shows its own
// discussion or none, never its family's.
TEST_F(Help, ACommandShowsOnlyItsOwnDiscussion) {
    const std::string advice = "Sign in once with morvu login, approved in the morvu app.";
    const auto& helps = everyHelp();
    ASSERT_NE(helpOf({}).find(advice), std::string::npos);
    EXPECT_EQ(lastParagraph(helpOf({})), CLIError::help());
    for (const auto& [path, help] : helps) {
        if (path.empty()) continue;
        SCOPED_TRACE("morvu " + joined(path));
        EXPECT_EQ(help.find(advice), std::string::npos);
        EXPECT_EQ(help.find(CLIError::help()), std::string::npos);
        const Words parent(path.begin(), path.end() - 1);
        const std::string parentEnd = lastParagraph(helpOf(parent));
        if (!isList(parentEnd)) {
            EXPECT_NE(lastParagraph(help), parentEnd);
        }
    }
    // Without a discussion the help ends with its lists.
    for (const Words& path : {Words{"whoami"}, {"logout"}, {"apps"}, {"config", "show"}, {"versions", "list"},
                             {"kit", "flags"}, {"kit", "flags", "on"}, {"reviews", "list"}, {"prices", "status"},
                             {"release", "now"}}) {
        EXPECT_TRUE(isList(lastParagraph(helpOf(path)))) << joined(path) << "\n" << helpOf(path);
    }
    // With one, it ends with that one.
    EXPECT_EQ(lastParagraph(helpOf({"kit"})),
              "morvu kit alone shows which of MorvuKit's products have checked in from the app, and when.");
}

// Whether `words` stand in `line` whole, not as part of longer words.
bool hasWords(const std::string& line, const std::string& words) {
    for (auto at = line.find(words); at != std::string::npos; at = line.find(words, at + 1)) {
        const auto end = at + words.size();
        // "TEXT:MOMENT", "TEXT:a|b": a type word and its checks' words.
        const bool starts = at == 0 || line[at - 1] == ' ' || line[at - 1] == ',' || line[at - 1] == '[' || line[at - 1] == ':';
        const bool ends = end == line.size() || line[end] == ' ' || line[end] == '=' || line[end] == ']' || line[end] == ':';
        if (starts && ends) return true;
    }
    return false;
}

// A value is named for what it is, as `--version <version>` is, never by the parser's type word.
TEST_F(Help, ValuesAreNamedNotTyped) {
    const Words typeWords{"TEXT", "INT", "UINT", "FLOAT", "NUMBER", "BOOLEAN", "ENUM", "REQUIRED", "MOMENT"};
    for (const auto& [path, help] : everyHelp()) {
        for (const auto& line : optionLines(help)) {
            for (const auto& word : typeWords)
                EXPECT_FALSE(hasWords(line, word)) << "morvu " << joined(path) << ": " << line;
            // One option, one name for its value, in every family that waits.
            if (hasWords(line, "--timeout")) {
                EXPECT_TRUE(hasWords(line, "--timeout <timeout>")) << "morvu " << joined(path) << ": " << line;
            }
        }
    }
    struct Case {
        Words path;
        std::string named;
    };
    std::vector<Case> cases{
        {{"kit", "flags", "set"}, "--percent <percent>"},
        {{"kit", "flags", "rollout"}, "--steps <steps>"},
        {{"kit", "flags", "rollout"}, "--every <every>"},
        {{"kit", "flags", "check"}, "--path <path>"},
        {{"testflight", "feedback"}, "--save <save>"},
    };
    // Every command of the job families that can follow its job.
    for (const Words& path : {Words{"prices", "set"}, {"prices", "status"}, {"prices", "undo"},
                              {"availability", "set"}, {"availability", "add"}, {"availability", "remove"},
                              {"availability", "status"}, {"intro-offers", "create"}, {"intro-offers", "delete"},
                              {"intro-offers", "status"}, {"intro-offers", "undo"}})
        cases.push_back({path, "--timeout <timeout>"});
    for (const auto& c : cases) {
        bool shown = false;
        for (const auto& line : optionLines(helpOf(c.path))) shown = shown || hasWords(line, c.named);
        EXPECT_TRUE(shown) << "morvu " << joined(c.path) << " lacks " << c.named << "\n" << helpOf(c.path);
    }
}

// A help request anywhere among the words shows the help of the deepest command they name, as
// `morvu help` does, whatever else the line lacks or gets wrong; and a word another option takes
// as its value is no help request.
TEST_F(Help, AskedAnywhereItIsTheDeepestCommandsHelp) {
    struct Case {
        Words words, path;
    };
    const std::vector<Case> cases{
        {{"builds", "-h", "upload"}, {"builds", "upload"}},
        {{"events", "-h", "view"}, {"events", "view"}},
        {{"offer-codes", "-h", "list"}, {"offer-codes", "list"}},
        {{"availability", "--help", "add"}, {"availability", "add"}},
        {{"kit", "-h", "flags", "set"}, {"kit", "flags", "set"}},
        {{"kit", "flags", "-h", "set"}, {"kit", "flags", "set"}},
        {{"kit", "-a", "1234567", "flags", "-nh", "set"}, {"kit", "flags", "set"}},
        {{"submit", "-h", "cancel"}, {"submit", "cancel"}},
        {{"builds", "upload", "--platform", "xyz", "-h"}, {"builds", "upload"}},
        {{"reviews", "reply", "-h", "--bogus"}, {"reviews", "reply"}},
        {{"-h", "reviews", "reply"}, {"reviews", "reply"}},
        {{"versions", "-h", "1.2", "list"}, {"versions", "list"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.words));
        const auto result = Run(c.words).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, helpOf(c.path));
    }

    // Given to an option, or after "--", it is a word like any other.
    for (const Words& words : {Words{"reviews", "reply", "55", "--text", "-h", "--app"},
                               Words{"reviews", "reply", "--text", "--help", "55", "--app"},
                               Words{"reviews", "reply", "--text", "hi", "--app", "1234567", "--", "-h"}}) {
        SCOPED_TRACE(joined(words));
        const auto result = Run(words).token("t").go();
        EXPECT_EQ(result.exit, 2) << result.out;
        EXPECT_EQ(result.out, "");
    }
}

// `help` and the words after it show the help of the command named by the words before a "--"
// standing alone, whatever else they hold: no command runs and nothing is sent, where the words
// end in a "--", in arguments after one, or in an option that wants a value.
TEST_F(Help, TheHelpWordNeverRunsACommand) {
    morvu::test::TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Case {
        Words words, path;
        std::string err = {};
    };
    const std::vector<Case> cases{
        {{"events", "delete", "--"}, {"events", "delete"}},
        {{"events", "delete", "--", "k1"}, {"events", "delete"}},
        {{"events", "delete", "k1", "--app"}, {"events", "delete"}},
        {{"events", "delete", "--app"}, {"events", "delete"}},
        {{"kit", "flags", "delete", "--"}, {"kit", "flags", "delete"}},
        {{"testers", "remove", "--", "a@example.com"}, {"testers", "remove"}},
        {{"testers", "remove", "a@example.com", "--", "--app", "7654321"}, {"testers", "remove"}},
        {{"submit", "1.3", "--", "cancel"}, {"submit"}},
        {{"kit", "update-prompts", "message", "--text"}, {"kit", "update-prompts", "message"}},
        {{"builds", "list", "--json=x"}, {"builds", "list"}},
        {{"events", "--"}, {"events"}},
        {{"kit", "flags", "--"}, {"kit", "flags"}},
        {{"events", "bogus"}, {"events"}},
        {{"--", "events", "delete"}, {}},
        {{"flags", "delete", "--"}, {"kit", "flags", "delete"}, "morvu flags is now morvu kit flags.\n"},
    };
    for (const auto& c : cases) {
        Words words{"help"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(joined(words));
        morvu::test::FakeService service;
        const auto result = Run(words).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, helpOf(c.path));
        EXPECT_TRUE(service.requests().empty());
    }
}

// A pair of switches for one yes-or-no is one choice with one help text: the first of the pair
// carries it, the second none of its own.
TEST_F(Help, APairOfSwitchesShowsItsOneHelpText) {
    struct Case {
        Words path;
        std::string yes;
        std::string no;
        std::string text;
    };
    const std::string newCountries =
        "A product's: whether Apple puts it on sale in countries it opens. As it is when left out; App Store "
        "Connect sets the app's.";
    const std::vector<Case> cases{
        {{"availability", "set"}, "--new-countries", "--no-new-countries", newCountries},
        {{"availability", "add"}, "--new-countries", "--no-new-countries", newCountries},
        {{"availability", "remove"}, "--new-countries", "--no-new-countries", newCountries},
        {{"release", "prepare"}, "--phased", "--no-phased", "Release it in phases over 7 days, or to everyone at once."},
        {{"testflight", "info", "set"}, "--sign-in-required", "--no-sign-in-required",
         "Whether Beta App Review signs in to try the app."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("morvu " + joined(c.path));
        int yes = 0;
        int no = 0;
        for (const auto& line : optionLines(helpOf(c.path))) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            std::string rest;
            std::getline(words, rest);
            rest.erase(0, rest.find_first_not_of(' '));
            if (name == c.yes) {
                ++yes;
                EXPECT_EQ(rest, c.text);
            } else if (name == c.no) {
                ++no;
                EXPECT_EQ(rest, "");
            }
        }
        EXPECT_EQ(yes, 1);
        EXPECT_EQ(no, 1);
    }
}

TEST_F(Help, DiscussionsSayOnlyWhatTheCommandDoes) {
    EXPECT_EQ(lastParagraph(helpOf({"metadata", "push"})),
              "Only what differs is sent, checked against Apple's limits first. A version waiting for App Review "
              "takes its own text, What's New among it, never the name, subtitle or privacy links. A version that's "
              "out takes only its promotional text, which reaches users at once, so it waits for your approval. "
              "Content Rights is the app's, so it's sent whatever state the version's in.");
    // prices daroro is a command of its own; prices set's discussion is about the price it sets.
    const std::string prices = lastParagraph(helpOf({"prices", "set"}));
    EXPECT_EQ(prices.rfind("Without --product the price is the app's; with it, an in-app purchase's or a "
                           "subscription's. Every country follows Apple's match of the price",
                           0),
              0u)
        << prices;
    EXPECT_EQ(prices.find("aroro"), std::string::npos) << prices;

    // Videos are read here as everywhere else, and every help says so alike.
    const std::string videos = "videos are measured from their files' headers";
    for (const auto& [path, help] : everyHelp()) EXPECT_EQ(help.find("Mac only"), std::string::npos) << joined(path);
    EXPECT_NE(lastParagraph(helpOf({"metadata", "validate"})).find(videos), std::string::npos);
    EXPECT_NE(lastParagraph(helpOf({"release", "check"})).find(videos), std::string::npos);
}

} // namespace HelpTests
