#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "support/Run.h"

// The completion scripts, loaded into the real shells, completing real command lines in a
// scratch folder of a few files.
namespace morvu::CompletionTests {

using morvu::test::TempDir;

// One command line (the cursor at its end) and what completing its last word offers.
struct Case {
    std::string line;
    std::vector<std::string> offered;    // all of these, in this order among what's offered
    std::vector<std::string> notOffered; // none of these
    bool paths = false;                  // what is offered are files of the scratch folder
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        // Families, and the hidden family left out.
        {"morvu bu", {"builds"}, {}},
        {"morvu ", {"login", "builds", "availability"}, {"email", "flags"}},
        // A family's subcommands; its hidden alias and hidden default command left out.
        {"morvu builds ", {"list", "upload", "test-notes"}, {"testers"}},
        {"morvu prices ", {"daroro"}, {"parity", "ppp"}},
        {"morvu submit ", {"cancel"}, {"send"}},
        {"morvu testflight ", {"auto-distribute", "auto"}, {}},
        {"morvu kit flags ", {"list", "check", "rollout"}, {}},
        // Options, long and short, without the hidden ones.
        {"morvu builds list --", {"--platform", "--output", "--help"}, {"--json", "--release-type"}},
        // The words of enumerated values, in their order.
        {"morvu builds upload --platform ", {"ios", "macos", "tvos", "visionos"}, {}},
        {"morvu builds list -p ", {"ios", "macos", "tvos", "visionos"}, {}},
        {"morvu builds list --output ", {"json", "csv", "md"}, {"markdown"}},
        {"morvu whoami --output ", {"json"}, {"csv"}},
        {"morvu release phased ", {"pause", "resume", "complete"}, {}},
        {"morvu config screenshot-folders ", {"names", "ids"}, {}},
        {"morvu metadata content-rights set --third-party-content ", {"yes", "no"}, {"true"}},
        {"morvu versions create --release-type ", {"manual", "afterapproval", "scheduled"}, {}},
        {"morvu metadata pull --layout ", {"morvu", "fastlane", "json"}, {}},
        {"morvu testflight feedback --kind ", {"screenshot", "crash"}, {}},
        // Paths: by extension, folders, any file.
        {"morvu testers invite --csv ", {"codes.csv", "shots/"}, {"notes.txt", "App.ipa"}, true},
        {"morvu offer-codes download --file ", {"codes.csv"}, {"notes.txt"}, true},
        {"morvu builds upload ", {"App.ipa", "Mac.pkg", "shots/"}, {"codes.csv", "notes.txt"}, true},
        {"morvu testflight feedback --save ", {"shots/"}, {"codes.csv", "notes.txt"}, true},
        {"morvu ci token --file ", {"codes.csv", "notes.txt", "shots/"}, {}, true},
        // A value already given: back to the command's options and arguments.
        {"morvu builds upload --platform ios A", {"App.ipa"}, {"ios"}, true},
        // Free text offers nothing of its own.
        {"morvu builds list --app ", {}, {"codes.csv", "ios"}},
    };
    return table;
}

std::string describe(const Case& row) { return "completing \"" + row.line + "\""; }

// The scratch folder: a CSV file, a text file, an .ipa, a .pkg and a folder.
void fill(const TempDir& scratch) {
    scratch.write("codes.csv", "code\n");
    scratch.write("notes.txt", "notes\n");
    scratch.write("App.ipa", "");
    scratch.write("Mac.pkg", "");
    scratch.write("shots/one.png", "");
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Checks what a shell offered against the row. Shells sort what they offer as they please, so
// only what is offered counts; a folder may come without its slash, which the line editor adds.
void expectOffers(const Case& row, const std::vector<std::string>& offers, const std::string& shell) {
    for (const auto& word : row.offered) {
        bool found = std::find(offers.begin(), offers.end(), word) != offers.end();
        if (!found && word.ends_with('/'))
            found = std::find(offers.begin(), offers.end(), word.substr(0, word.size() - 1)) != offers.end();
        EXPECT_TRUE(found) << shell << " " << describe(row) << ": " << word << " missing";
    }
    for (const auto& word : row.notOffered)
        EXPECT_EQ(std::find(offers.begin(), offers.end(), word), offers.end())
            << shell << " " << describe(row) << " offers " << word;
    if (row.offered.empty()) {
        EXPECT_TRUE(offers.empty()) << shell << " " << describe(row) << " offers " << offers.front();
    }
}

// The script for `shell`, written to a file of the scratch folder.
std::filesystem::path script(morvu::test::Run&& run, const TempDir& folder, const std::string& name) {
    auto result = run.go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return folder.write(name, result.out);
}

std::filesystem::path script(const std::string& shell, const TempDir& folder, const std::string& name) {
    return script(morvu::test::Run({"--generate-completion-script", shell}), folder, name);
}

} // namespace morvu::CompletionTests

namespace CT = morvu::CompletionTests;
using Frame = morvu::test::ToolTest;

TEST_F(Frame, CompletionInFish) {
    morvu::test::TempDir scripts, scratch;
    CT::fill(scratch);
    auto file = CT::script("fish", scripts, "morvu.fish");
    for (const auto& row : CT::cases()) {
        auto result = Run({"--no-config", "-c", "source " + file.string() + "; and complete -C '" + row.line + "'"})
                          .program("fish")
                          .cwd(scratch.path())
                          .go();
        ASSERT_EQ(result.exit, 0) << CT::describe(row) << "\n" << result.err;
        EXPECT_EQ(result.err, "") << CT::describe(row);
        std::vector<std::string> offers;
        for (const auto& line : CT::lines(result.out)) offers.push_back(line.substr(0, line.find('\t')));
        CT::expectOffers(row, offers, "fish");
    }
}

TEST_F(Frame, CompletionInBash) {
    morvu::test::TempDir scripts, scratch;
    CT::fill(scratch);
    auto file = CT::script("bash", scripts, "morvu.bash");
    for (const auto& row : CT::cases()) {
        // The words as bash splits the line, an empty one for the word the cursor starts.
        std::string words;
        int count = 0;
        std::istringstream in(row.line);
        for (std::string word; in >> word; ++count) words += "'" + word + "' ";
        if (row.line.ends_with(' ')) {
            words += "''";
            ++count;
        }
        std::string program = "source " + file.string() + " || exit 3\n" + "COMP_WORDS=(" + words + ")\n" +
                              "COMP_CWORD=" + std::to_string(count - 1) + "\n" +
                              "COMP_LINE='" + row.line + "'\nCOMP_POINT=${#COMP_LINE}\n" +
                              "_morvu morvu \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n" +
                              "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
        auto result = Run({"--norc", "--noprofile", "-c", program}).program("bash").cwd(scratch.path()).go();
        ASSERT_EQ(result.exit, 0) << CT::describe(row) << "\n" << result.err;
        EXPECT_EQ(result.err, "") << CT::describe(row);
        std::vector<std::string> offers;
        // readline marks a folder with its slash itself (compopt -o filenames).
        for (const auto& line : CT::lines(result.out))
            if (!line.empty())
                offers.push_back(std::filesystem::is_directory(scratch.path() / line) ? line + "/" : line);
        CT::expectOffers(row, offers, "bash");
    }
}

TEST_F(Frame, CompletionBashFromTheOptionsOwnWord) {
    // bash makes "=" a word of its own: --platform=m comes as "--platform", "=", "m".
    morvu::test::TempDir scripts;
    auto file = CT::script("bash", scripts, "morvu.bash");
    std::string program = "source " + file.string() + " || exit 3\n" +
                          "COMP_WORDS=(morvu builds list --platform = m); COMP_CWORD=5; _morvu\n" +
                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n" +
                          "COMP_WORDS=(morvu builds list --platform =); COMP_CWORD=4; _morvu\n" +
                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    auto result = Run({"--norc", "--noprofile", "-c", program}).program("bash").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "macos\nios\nmacos\ntvos\nvisionos\n");
}

TEST_F(Frame, CompletionInZshLoadedByCompinit) {
    morvu::test::TempDir functions, scratch;
    CT::fill(scratch);
    CT::script("zsh", functions, "_morvu");
    std::string dump = (functions.path() / "zcompdump").string();
    auto loaded = Run({"-f", "-c",
                       "fpath=(" + functions.path().string() + " $fpath); autoload -Uz compinit; compinit -u -d " + dump +
                           "; print -r -- $_comps[morvu]"})
                      .program("zsh")
                      .go();
    EXPECT_EQ(loaded.exit, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    EXPECT_EQ(loaded.out, "_morvu\n");

    // An interactive zsh on a pseudo-terminal of its own (zpty), completing each line's word by
    // the start of it: an offered word is filled in, a word not offered isn't.
    struct Try {
        std::string line;
        std::string word;
        bool offered;
    };
    std::vector<Try> tries;
    for (const auto& row : CT::cases()) {
        // Files are left to zsh's own file completion, which the other two shells check for us.
        if (row.paths) continue;
        for (const auto& word : row.offered) tries.push_back({row.line, word, true});
        for (const auto& word : row.notOffered) tries.push_back({row.line, word, false});
    }
    std::string driver = "zmodload zsh/zpty || exit 3\n"
                         "zpty z zsh -f -i\n"
                         "zpty -w z 'stty rows 200 columns 200; PROMPT=; RPROMPT=; unsetopt beep; fpath=(" +
                         functions.path().string() + " $fpath); autoload -Uz compinit; compinit -u -d " + dump +
                         "; cd " + scratch.path().string() + "'\n";
    for (std::size_t k = 0; k < tries.size(); ++k) {
        const auto& t = tries[k];
        // The word without its last letter, then Tab; then the line is printed after a marker
        // that its typed form doesn't show.
        std::string typed = t.line.substr(0, t.line.rfind(' ') + 1) + t.word.substr(0, t.word.size() - 1);
        driver += "zpty -n -w z '" + typed + "'$'\\t'\n";
        driver += "zpty -w z $'\\x01'print -r -- '${:-TRY}" + std::to_string(k) + ":'\n";
    }
    driver += "zpty -w z 'print -r -- DONE-$((6*7))'\n"
              "while zpty -r z line; do print -r -- ${line//$'\\r'/}; [[ $line == *DONE-42* ]] && break; done\n"
              "zpty -d z\n";
    auto result = Run({"-f", "-c", driver}).program("zsh").timeLimit(std::chrono::seconds(60)).go();
    ASSERT_EQ(result.exit, 0) << result.err;
    std::vector<std::string> printed;
    for (const auto& line : CT::lines(result.out))
        if (auto marker = line.find("TRY" + std::to_string(printed.size()) + ":"); marker != std::string::npos)
            printed.push_back(line.substr(marker));
    ASSERT_EQ(printed.size(), tries.size()) << result.out;
    for (std::size_t k = 0; k < tries.size(); ++k) {
        const auto& t = tries[k];
        std::string prefix = "TRY" + std::to_string(k) + ":" + t.line.substr(0, t.line.rfind(' ') + 1);
        ASSERT_EQ(printed[k].rfind(prefix, 0), 0u) << printed[k];
        std::string completed = printed[k].substr(prefix.size());
        // A file or a word ends with a blank; a folder with its slash.
        bool filled = completed == t.word || completed == t.word + " ";
        EXPECT_EQ(filled, t.offered) << "zsh completing \"" << prefix << t.word.substr(0, t.word.size() - 1)
                                     << "\" gave \"" << completed << "\"";
    }
}
