#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "support/Run.h"

// The completion scripts, loaded into the real shells, completing real command lines in a
// scratch folder of a few files: bash (with bash-completion) and zsh (through compinit) each in
// an interactive session on a terminal, pressing Tab; fish through its own `complete -C`.
namespace morvu::CompletionTests {

using morvu::test::TempDir;

// One command line (the cursor at its end) and what completing its last word offers, as the
// shells list it: a value without the option before its "=", a path by its last part, a folder
// with its slash.
struct Case {
    std::string line;
    std::vector<std::string> offered;    // all of these
    std::vector<std::string> notOffered; // none of these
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
        {"morvu kit fl", {"flags"}, {}},
        {"morvu kit flags ", {"list", "check", "rollout"}, {}},
        // A word the tool rewrites before parsing leads where the parser is taken, never offered.
        {"morvu flags ", {"list", "check", "rollout"}, {"builds", "login"}},
        {"morvu whatsnew ", {"upload", "publish"}, {"builds"}},
        {"morvu help flags ", {"list", "check"}, {"builds"}},
        {"morvu prices ppp --", {"--index", "--strength"}, {}},
        // Options, long and short, without the hidden ones.
        {"morvu builds list --", {"--platform", "--output", "--help"}, {"--json", "--release-type"}},
        {"morvu builds list -", {"-p", "-o", "--app"}, {"--json"}},
        // The words of enumerated values.
        {"morvu builds upload --platform ", {"ios", "macos", "tvos", "visionos"}, {}},
        {"morvu builds list -p ", {"ios", "macos", "tvos", "visionos"}, {}},
        {"morvu builds list --platform=", {"ios", "macos", "tvos", "visionos"}, {}},
        {"morvu builds list --platform=m", {"macos"}, {"ios"}},
        {"morvu builds list --output ", {"json", "csv", "md"}, {"markdown"}},
        {"morvu whoami --output ", {"json"}, {"csv"}},
        {"morvu release phased ", {"pause", "resume", "complete"}, {}},
        {"morvu config screenshot-folders ", {"names", "ids"}, {}},
        {"morvu metadata content-rights set --third-party-content ", {"yes", "no"}, {"true"}},
        {"morvu versions create --release-type ", {"manual", "afterapproval", "scheduled"}, {}},
        {"morvu metadata pull --layout ", {"morvu", "fastlane", "json"}, {}},
        {"morvu testflight feedback --kind ", {"screenshot", "crash"}, {}},
        // A family named without a subcommand word runs its default command: that command's
        // options, values and arguments complete there.
        {"morvu submit 1.3 -", {"--platform", "--wait", "--timeout"}, {}},
        {"morvu submit 1.3 --platform ", {"ios", "macos", "tvos", "visionos"}, {"cancel"}},
        {"morvu builds --platform ", {"ios", "macos", "tvos", "visionos"}, {"list", "upload"}},
        {"morvu reviews --un", {"--unread"}, {}},
        {"morvu testers --gr", {"--group"}, {}},
        // An option typed before a subcommand's word that the family hasn't is read as the commands
        // below read it: the word after it is its value, not a subcommand's, and its value
        // completes as theirs.
        {"morvu testflight --app info ", {"groups", "info", "submit"}, {"set"}},
        {"morvu testflight -a info gr", {"groups"}, {}},
        {"morvu testflight -p ", {"ios", "macos", "tvos", "visionos"}, {"info", "groups"}},
        {"morvu testflight --platform=m", {"macos"}, {"ios", "info"}},
        {"morvu kit --path ", {"shots/", "dir with space/"}, {"codes.csv", "flags"}},
        {"morvu offer-codes --file ", {"codes.csv", "shots/"}, {"notes.txt", "generate"}},
        {"morvu kit flags --path shots ", {"check"}, {"list", "on"}},
        {"morvu testflight --", {"--help"}, {"--app", "--platform"}},
        // Only the subcommands that can take the options typed before their word are offered: those
        // leading to a command that reads each by its name with as many words as typed.
        {"morvu builds --version 1.2 ", {"upload", "next-number"}, {"list", "latest", "distribute"}},
        {"morvu builds -np ios ", {"upload", "distribute"}, {"list", "latest", "wait"}},
        {"morvu kit -a 1234567 --percent 5 flags ", {"set"}, {"list", "on", "rollout"}},
        {"morvu reviews --unread ", {"list"}, {"reply", "mark-read"}},
        {"morvu builds --bogus ", {}, {"list", "upload"}},
        // An option read as a switch below and with a value elsewhere: the word after it is its
        // value unless it names a subcommand; "--" is a value.
        {"morvu kit --text flags ", {"set"}, {"list", "on", "off"}},
        {"morvu kit --text ", {"flags"}, {"update-prompts", "experiments"}},
        {"morvu kit --text hi ", {"update-prompts"}, {"flags", "experiments"}},
        {"morvu kit --text=hi ", {"update-prompts"}, {"flags"}},
        {"morvu kit --text -- ", {"update-prompts"}, {"flags"}},
        {"morvu kit update-prompts --text -- ", {"message"}, {"minimum", "strict"}},
        // A help request asks for the help of the last command named, whatever it is.
        {"morvu builds --version 1.2 -h ", {"upload", "next-number", "list", "latest"}, {}},
        // The root's own options stay where they are: after one it hasn't, the parser refuses any
        // family; after help, it shows the family's help.
        {"morvu --copy ", {}, {"ci"}},
        {"morvu --json ", {}, {"apps", "builds"}},
        {"morvu --output=json ", {}, {"apps", "builds"}},
        {"morvu --app=x ", {}, {"kit", "builds"}},
        {"morvu --json -h ", {"apps", "builds"}, {}},
        {"morvu --version ", {}, {"apps", "builds"}},
        // No subcommand's word after an argument: the parser refuses the argument there.
        {"morvu submit 1.3 ", {}, {"cancel"}},
        // Short options run together: the last letter takes the next word, one before it the rest.
        {"morvu submit -np ", {"ios", "macos", "tvos", "visionos"}, {"cancel"}},
        {"morvu builds upload -np ios ", {"App.ipa", "Mac.pkg", "shots/"}, {"codes.csv", "ios"}},
        {"morvu builds upload -npios ", {"App.ipa", "shots/"}, {"ios"}},
        // After "--" only arguments: no subcommand and no option.
        {"morvu -- ", {}, {"builds", "login"}},
        {"morvu builds list -- -", {}, {"--platform"}},
        // Files ending in .csv, in any letter case, and the folders that may hold them.
        {"morvu testers invite --csv ", {"codes.csv", "Old.CSV", "my codes.csv", "shots/", "dir with space/"},
         {"notes.txt", "App.ipa"}},
        {"morvu testers remove --csv=", {"codes.csv", "my codes.csv", "shots/"}, {"notes.txt", "App.ipa"}},
        {"morvu testers reinvite --csv my\\ ", {"my codes.csv"}, {}},
        {"morvu testers invite --csv 'my", {"my codes.csv"}, {}},
        {"morvu testers invite --csv dir\\ with\\ space/", {"in.csv", "out.csv"}, {"x.txt", "B.ipa"}},
        {"morvu testers invite --csv 'dir with space/", {"in.csv", "out.csv"}, {"x.txt", "B.ipa"}},
        {"morvu offer-codes generate --file ", {"codes.csv", "shots/"}, {"notes.txt"}},
        {"morvu offer-codes download --file ", {"codes.csv", "shots/"}, {"notes.txt", "App.ipa"}},
        {"morvu offer-codes download --file=c", {"codes.csv"}, {"notes.txt"}},
        // .ipa and .pkg files.
        {"morvu builds upload ", {"App.ipa", "Mac.pkg", "shots/"}, {"codes.csv", "notes.txt"}},
        {"morvu builds upload dir\\ with\\ space/", {"B.ipa"}, {"in.csv", "x.txt"}},
        {"morvu builds upload --platform ios A", {"App.ipa"}, {"ios"}},
        // Folders.
        {"morvu testflight feedback --save ", {"shots/", "dir with space/"}, {"codes.csv", "notes.txt"}},
        {"morvu testflight feedback --save=", {"shots/", "dir with space/"}, {"codes.csv", "notes.txt"}},
        {"morvu kit flags check --path=", {"shots/", "dir with space/"}, {"codes.csv"}},
        // Files of any kind.
        {"morvu ci token --file ", {"codes.csv", "notes.txt", "shots/"}, {}},
        {"morvu ci token --file=n", {"notes.txt"}, {}},
        // Free text offers nothing of its own.
        {"morvu builds list --app ", {}, {"codes.csv", "ios"}},
    };
    return table;
}

std::string describe(const Case& row) { return "completing \"" + row.line + "\""; }

// The scratch folder the lines are completed in.
void fill(const TempDir& scratch) {
    for (const char* file : {"codes.csv", "Old.CSV", "my codes.csv", "notes.txt", "App.ipa", "Mac.pkg", "shots/one.png",
                             "dir with space/in.csv", "dir with space/out.csv", "dir with space/x.txt",
                             "dir with space/B.ipa"})
        scratch.write(file, "");
}

// A `morvu` first on PATH that leaves a mark when anything runs it: completing must not.
struct Tripwire {
    TempDir folder;
    std::filesystem::path mark = folder.path() / "ran";
    Tripwire() {
        auto stub = folder.write("bin/morvu", "#!/bin/sh\necho \"$@\" >> '" + mark.string() + "'\n");
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    }
    std::filesystem::path bin() const { return folder.path() / "bin"; }
    bool tripped() const { return std::filesystem::exists(mark); }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// What a terminal showed, without its control sequences and carriage returns.
std::string plain(const std::string& shown) {
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        char c = shown[i];
        if (c == '\x1b' && i + 1 < shown.size() && shown[i + 1] == '[') {
            i += 2;
            while (i < shown.size() && !(shown[i] >= 0x40 && shown[i] <= 0x7e)) ++i;
        } else if (c == '\x1b') {
            ++i;
        } else if (c == '\b' && !out.empty() && out.back() != '\n') {
            out.pop_back();
        } else if (c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

// The words of a command line as a shell reads them (quotes and backslashes taken away); a
// quote left open runs to the end.
std::vector<std::string> shellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (quote == '"' && c == '\\' && i + 1 < line.size())
                word.push_back(line[++i]);
            else
                word.push_back(c);
        } else if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == '\'' || c == '"')
                quote = c;
            else if (c == '\\' && i + 1 < line.size())
                word.push_back(line[++i]);
            else
                word.push_back(c);
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// An offered word as the shells list it: a value without the "--option=" it follows, a path by
// its last part.
std::string listed(const Case& row, std::string word) {
    auto typed = shellWords(row.line);
    if (!row.line.ends_with(' ') && !typed.empty()) {
        auto equals = typed.back().find('=');
        if (typed.back().starts_with("--") && equals != std::string::npos &&
            word.starts_with(typed.back().substr(0, equals + 1)))
            word.erase(0, equals + 1);
    }
    auto slash = word.find_last_of('/', word.size() >= 2 ? word.size() - 2 : 0);
    if (slash != std::string::npos && slash + 1 < word.size()) word.erase(0, slash + 1);
    return word;
}

// What completing the line did in an interactive shell: the words it listed, or else the word it
// put in place of the one typed (none when the line stayed as typed).
std::vector<std::string> offersOf(const Case& row, const std::vector<std::string>& list, const std::string& after) {
    std::vector<std::string> offers;
    if (!list.empty()) {
        for (const auto& word : list) offers.push_back(listed(row, word));
    } else if (after != row.line) {
        auto words = shellWords(after);
        if (!words.empty()) offers.push_back(listed(row, words.back()));
    }
    return offers;
}

void expectOffers(const Case& row, const std::vector<std::string>& offers, const std::string& shell) {
    std::string all;
    for (const auto& word : offers) all += " [" + word + "]";
    for (const auto& word : row.offered)
        EXPECT_NE(std::find(offers.begin(), offers.end(), word), offers.end())
            << shell << " " << describe(row) << ": " << word << " missing from" << all;
    for (const auto& word : row.notOffered)
        EXPECT_EQ(std::find(offers.begin(), offers.end(), word), offers.end())
            << shell << " " << describe(row) << " offers " << word;
    if (row.offered.empty()) {
        EXPECT_TRUE(offers.empty()) << shell << " " << describe(row) << " offers" << all;
    }
}

// The script for `shell`, written to a file of `folder`.
std::filesystem::path script(const std::string& shell, const TempDir& folder, const std::string& name) {
    auto result = morvu::test::Run({"--generate-completion-script", shell}).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return folder.write(name, result.out);
}

// fish's words to load the script `file` after the fish commands `before`, then complete each
// of `lines` in turn, each line's offers after a "<<CASE>>" line.
std::vector<std::string> fishCompleting(const std::filesystem::path& file, const std::vector<std::string>& lines,
                                        const std::string& before = "") {
    std::vector<std::string> words{"--no-config", "-c",
                                   before + "source " + file.string() + "; or exit 3\n"
                                   "for line in $argv\n    echo '<<CASE>>'\n    complete -C $line\nend",
                                   "--"};
    words.insert(words.end(), lines.begin(), lines.end());
    return words;
}

// An interactive shell on a terminal, set up by `setup` (which ends by printing "<<READY>>"),
// is given each line followed by Tab and then Ctrl-X Ctrl-P, a key bound to print
// "<<END n>>", the line as it then stands and "<<LINE>>" and to empty the line. What each case
// showed between the markers is handed to `read`, with the line after completing.
template <class Read>
void typeEachLine(morvu::test::Run& run, const std::string& setup, const TempDir& scratch, const Read& read) {
    const auto& table = cases();
    // The first line waits for the prompt after "<<READY>>": typed before the line editor has
    // the terminal, the terminal itself would echo it.
    run.cwd(scratch.path()).terminal(200, 120).input(setup + "\n").answer("<<READY>>", "");
    for (std::size_t k = 0; k < table.size(); ++k)
        run.answer(k == 0 ? "<P>" : "<<END " + std::to_string(k - 1) + ">>", table[k].line + "\t\x18\x10");
    run.answer("<<END " + std::to_string(table.size() - 1) + ">>", "exit\n");
    auto result = run.go();
    ASSERT_FALSE(result.timedOut);
    std::string shown = plain(result.out);
    std::size_t from = shown.find("<<READY>>");
    ASSERT_NE(from, std::string::npos) << shown;
    for (std::size_t k = 0; k < table.size(); ++k) {
        std::string marker = "<<END " + std::to_string(k) + ">>";
        auto end = shown.find(marker, from);
        ASSERT_NE(end, std::string::npos) << describe(table[k]) << ": the shell went away\n" << shown.substr(from);
        auto lineEnd = shown.find("<<LINE>>", end);
        ASSERT_NE(lineEnd, std::string::npos);
        std::string after = shown.substr(end + marker.size(), lineEnd - end - marker.size());
        read(table[k], shown.substr(from, end - from), after);
        from = lineEnd;
    }
}

} // namespace morvu::CompletionTests

namespace CT = morvu::CompletionTests;
using Frame = morvu::test::ToolTest;

TEST_F(Frame, CompletionInBash) {
    morvu::test::TempDir scripts, scratch;
    CT::Tripwire tripwire;
    CT::fill(scratch);
    auto file = CT::script("bash", scripts, "morvu.bash");
    // Listed one per line, at once, never asking or paging.
    std::string setup = "PS1='<P>'; source /usr/share/bash-completion/bash_completion || exit 3; source " +
                        file.string() +
                        " || exit 3; bind 'set bell-style none'; bind 'set show-all-if-ambiguous on';"
                        " bind 'set completion-display-width 0'; bind 'set completion-query-items 0';"
                        " bind 'set page-completions off'; t_n=0;"
                        " t_end() { printf '<<END %s>>%s<<LINE>>\\n' $t_n \"$READLINE_LINE\"; t_n=$((t_n+1));"
                        " READLINE_LINE=; READLINE_POINT=0; }; bind -x '\"\\C-x\\C-p\": t_end'; printf '<<%s>>\\n' READY";
    auto run = Run({"--norc", "--noprofile", "-i"});
    run.program("bash").stubs(tripwire.bin());
    CT::typeEachLine(run, setup, scratch, [](const CT::Case& row, const std::string& shown, const std::string& after) {
        // Between the prompts, each listed word on a line of its own.
        std::vector<std::string> list;
        for (const auto& line : CT::lines(shown))
            if (!line.empty() && !line.starts_with("<P>") && !line.starts_with("<<")) list.push_back(line);
        CT::expectOffers(row, CT::offersOf(row, list, after), "bash");
    });
    EXPECT_FALSE(tripwire.tripped()) << "completing ran morvu";
}

TEST_F(Frame, CompletionInZshLoadedByCompinit) {
    morvu::test::TempDir functions, scratch;
    CT::Tripwire tripwire;
    CT::fill(scratch);
    CT::script("zsh", functions, "_morvu");
    // Listed at once; every listed word coloured, so the colours' marks show where each is.
    std::string setup = "PROMPT='<P>'; RPROMPT=; unsetopt beep list_ambiguous; zmodload zsh/complist; fpath=(" +
                        functions.path().string() + " $fpath); autoload -Uz compinit; compinit -u -d " +
                        (functions.path() / "zcompdump").string() +
                        "; zstyle ':completion:*:default' list-colors 'no=<NO>' 'fi=<FI>' 'di=<DI>' 'ln=<LN>'"
                        " 'ex=<EX>' 'lc=<LC>' 'ec=<EC>' 'rc=<RC>'; t_n=0;"
                        " t_end() { local line=$BUFFER; BUFFER=; zle -R -c; zle -I;"
                        " print -r -- \"<<END $t_n>>$line<<LINE>>\"; (( t_n++ )); };"
                        " zle -N t_end; bindkey '^X^P' t_end; print '<<'READY'>>'";
    auto run = Run({"-f", "-i"});
    run.program("zsh").stubs(tripwire.bin());
    CT::typeEachLine(run, setup, scratch, [](const CT::Case& row, const std::string& shown, const std::string& after) {
        // Each listed word is <LC><kind><RC>word<EC>; a folder's slash follows on its own, and a
        // description follows its words after " -- ", in their piece or in one of its own.
        std::vector<std::string> list;
        for (std::size_t at = shown.find("<LC><"); at != std::string::npos; at = shown.find("<LC><", at + 1)) {
            auto kindEnd = shown.find("><RC>", at);
            auto end = shown.find("<EC>", at);
            if (kindEnd == std::string::npos || end == std::string::npos) break;
            std::string kind = shown.substr(at + 5, kindEnd - at - 5);
            std::string text = shown.substr(kindEnd + 5, end - kindEnd - 5);
            if (text.starts_with("-- ")) continue;
            if (auto description = text.find(" -- "); description != std::string::npos) text.erase(description);
            for (const auto& word : CT::shellWords(text)) list.push_back(kind == "DI" ? word + "/" : word);
        }
        CT::expectOffers(row, CT::offersOf(row, list, after), "zsh");
    });
    EXPECT_FALSE(tripwire.tripped()) << "completing ran morvu";
}

TEST_F(Frame, CompletionInFish) {
    morvu::test::TempDir scripts, scratch;
    CT::Tripwire tripwire;
    CT::fill(scratch);
    auto file = CT::script("fish", scripts, "morvu.fish");
    std::vector<std::string> lines;
    for (const auto& row : CT::cases()) lines.push_back(row.line);
    auto result = Run(CT::fishCompleting(file, lines)).program("fish").stubs(tripwire.bin()).cwd(scratch.path()).go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<std::vector<std::string>> offers;
    for (const auto& line : CT::lines(result.out)) {
        if (line == "<<CASE>>")
            offers.emplace_back();
        else if (!offers.empty())
            offers.back().push_back(line.substr(0, line.find('\t')));
    }
    ASSERT_EQ(offers.size(), CT::cases().size()) << result.out;
    for (std::size_t k = 0; k < offers.size(); ++k) {
        const auto& row = CT::cases()[k];
        std::vector<std::string> shown;
        for (const auto& word : offers[k]) shown.push_back(CT::listed(row, word));
        CT::expectOffers(row, shown, "fish");
    }
    EXPECT_FALSE(tripwire.tripped()) << "completing ran morvu";
}

// A shell with `set -e` ends at the first command that fails, and a completion function's
// commands count: completing must leave it running.
TEST_F(Frame, CompletionKeepsABashWithSetEAlive) {
    morvu::test::TempDir scripts;
    auto file = CT::script("bash", scripts, "morvu.bash");
    auto result = Run({"--norc", "--noprofile", "-i"})
                      .program("bash")
                      .terminal(200, 50)
                      .input("PS1='<P>'; source " + file.string() + "; set -e; printf '<<%s>>\\n' READY\n")
                      .answer("<<READY>>", "")
                      .answer("<P>", "morvu kit fl\t\x15morvu kit --text -- \t\x15morvu builds --version 1.2 x\t\x15"
                                     "morvu submit 1.3 \t\x15printf '<<%s>>\\n' ALIVE; exit\n")
                      .go();
    ASSERT_FALSE(result.timedOut);
    EXPECT_NE(CT::plain(result.out).find("<<ALIVE>>"), std::string::npos) << CT::plain(result.out);
}

// A Tab in fish reads the words before the cursor once, whatever the size of the command tree: the
// script's functions run once or twice a word typed (the command a word names, or an option and
// whether it takes a value) and a few times for the place at the cursor, never once an entry, and
// a second Tab on the same line only sees that it is the same. Every function of the script is
// counted, and every ask for the command line.
TEST_F(Frame, CompletionInFishReadsTheLineOnceATab) {
    morvu::test::TempDir scripts, scratch;
    CT::Tripwire tripwire;
    CT::fill(scratch);
    auto file = CT::script("fish", scripts, "morvu.fish");
    std::string adds;
    for (int k = 1; k <= 40; ++k) adds += " --add g" + std::to_string(k);
    // Each line, and a word its first Tab offers.
    const std::vector<std::pair<std::string, std::string>> lines{
        {"morvu ", "builds"},
        {"morvu kit flags ", "list"},
        {"morvu builds --version 1.2 ", "upload"},
        {"morvu testflight --app info gr", "groups"},
        {"morvu builds list --platform ", "ios"},
        {"morvu builds upload ", "App.ipa"},
        {"morvu submit 1.3 -", "--platform"},
        {"morvu builds" + adds + " ", "distribute"},
    };
    std::vector<std::string> words{"--no-config", "-c",
                                   "source " + file.string() + "; or exit 3\n"
                                   "for name in (functions -a | string match '__morvu_*')\n"
                                   "    functions -c $name __counted$name\n"
                                   "    eval \"function $name; set -ga __calls $name; __counted$name \\$argv; end\"\n"
                                   "end\n"
                                   "function commandline; set -ga __reads x; builtin commandline $argv; end\n"
                                   "for line in $argv\n"
                                   "    set -g __calls; set -g __reads\n"
                                   "    set -l offers (complete -C $line)\n"
                                   "    echo '<<TAB>>' (count $__calls) (count $__reads)\n"
                                   "    printf '%s\\n' $offers\n"
                                   "    set -g __calls; set -g __reads\n"
                                   "    complete -C $line >/dev/null\n"
                                   "    echo '<<AGAIN>>' (count $__calls) (count $__reads)\n"
                                   "end"};
    for (const auto& [line, offered] : lines) words.push_back(line);
    auto result = Run(words).program("fish").stubs(tripwire.bin()).cwd(scratch.path()).go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err, "");
    struct Tab {
        std::size_t calls = 0, reads = 0, callsAgain = 0, readsAgain = 0;
        std::vector<std::string> offers;
    };
    std::vector<Tab> tabs;
    for (const auto& text : CT::lines(result.out)) {
        std::istringstream in(text);
        std::string marker;
        in >> marker;
        if (marker == "<<TAB>>")
            in >> tabs.emplace_back().calls >> tabs.back().reads;
        else if (marker == "<<AGAIN>>" && !tabs.empty())
            in >> tabs.back().callsAgain >> tabs.back().readsAgain;
        else if (!tabs.empty())
            tabs.back().offers.push_back(text.substr(0, text.find('\t')));
    }
    ASSERT_EQ(tabs.size(), lines.size()) << result.out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto& [line, offered] = lines[k];
        const auto& tab = tabs[k];
        const std::size_t typed = CT::shellWords(line).size();
        EXPECT_NE(std::find(tab.offers.begin(), tab.offers.end(), offered), tab.offers.end()) << line << ": no " << offered;
        EXPECT_LE(tab.calls, 2 * typed + 4) << line << ": the script's functions ran " << tab.calls << " times";
        // The line, the words, the word at the cursor, and a value's own reading of it.
        EXPECT_LE(tab.reads, 4u) << line << ": the command line asked for " << tab.reads << " times";
        // The line seen to be the same, and a value's own reading.
        EXPECT_LE(tab.callsAgain, 2u) << line << " again: the script's functions ran " << tab.callsAgain << " times";
        EXPECT_LE(tab.readsAgain, 2u) << line << " again: the command line asked for " << tab.readsAgain << " times";
    }
    EXPECT_FALSE(tripwire.tripped()) << "completing ran morvu";
}

// fish loads a completions file again when it changes, beside what it loaded before, as after an
// update of morvu: the script puts aside what an earlier one set up (its entries, functions and
// globals, whatever they were), so every line offers what a fresh fish offers, and loading the
// same script twice changes nothing.
TEST_F(Frame, CompletionInFishAfterAnEarlierScript) {
    morvu::test::TempDir scripts, scratch;
    CT::Tripwire tripwire;
    CT::fill(scratch);
    auto file = CT::script("fish", scripts, "morvu.fish");
    // An earlier script of the same names: a reading of its own kept in the same globals, an entry
    // offering builds' subcommands, another testing a global the new script sets otherwise.
    auto earlier = scripts.write("earlier.fish", R"(function __morvu_read
    set -g __morvu_line (commandline -pc)
    set -g __morvu_family builds
    set -g __morvu_fitting 'builds list' 'builds upload'
    set -g __morvu_values 'builds|--version'
end
function __morvu_state
    test $__morvu_values = 'builds|--version'
end
complete -c morvu -f -n __morvu_read -a 'list upload stale'
complete -c morvu -f -n __morvu_read -n __morvu_state -a 'stale-too'
)");
    const std::vector<std::string> lines{"morvu ", "morvu kit ", "morvu builds ", "morvu kit flags ",
                                         "morvu builds --version 1.2 ", "morvu --copy "};
    const auto offers = [&](const std::string& before) {
        auto result = Run(CT::fishCompleting(file, lines, before)).program("fish").stubs(tripwire.bin()).cwd(scratch.path()).go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.err, "") << before;
        return result.out;
    };
    const std::string fresh = offers("");
    EXPECT_NE(fresh.find("\nlist\t"), std::string::npos) << fresh; // kit flags' subcommands were offered
    // The earlier script read a line before this one was loaded; or none was read in between.
    EXPECT_EQ(offers("source " + earlier.string() + "; complete -C 'morvu kit ' >/dev/null\n"), fresh);
    EXPECT_EQ(offers("source " + earlier.string() + "\n"), fresh);
    // The same script again, after a reading of its own.
    EXPECT_EQ(offers("source " + file.string() + "; complete -C 'morvu kit ' >/dev/null\n"), fresh);
    // Nothing of the earlier script is left.
    auto left = Run({"--no-config", "-c",
                     "source " + earlier.string() + "; complete -C 'morvu ' >/dev/null; source " + file.string() +
                         "\nfunctions -q __morvu_state; and echo function\nset -q __morvu_line; and echo global\ntrue"})
                    .program("fish")
                    .go();
    EXPECT_EQ(left.exit, 0) << left.err;
    EXPECT_EQ(left.out, "");
    EXPECT_FALSE(tripwire.tripped()) << "completing ran morvu";
}

// A line holding a line break is not the line with a space in its place: fish keeps no reading of
// one for the other, either way round.
TEST_F(Frame, CompletionInFishTellsALineBreakFromASpace) {
    morvu::test::TempDir scripts, scratch;
    CT::fill(scratch);
    auto file = CT::script("fish", scripts, "morvu.fish");
    const std::string broken = "morvu kit \\\nflags ", spaced = "morvu kit \\ flags ";
    const auto offers = [&](const std::vector<std::string>& lines) {
        auto result = Run(CT::fishCompleting(file, lines)).program("fish").cwd(scratch.path()).go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.out;
    };
    const std::string brokenAlone = offers({broken}), spacedAlone = offers({spaced});
    // The broken line goes on with kit's flags; the other names no command of kit.
    EXPECT_NE(brokenAlone.find("\nlist\t"), std::string::npos) << brokenAlone;
    EXPECT_EQ(spacedAlone.find("\nlist\t"), std::string::npos) << spacedAlone;
    EXPECT_EQ(offers({broken, spaced}), brokenAlone + spacedAlone);
    EXPECT_EQ(offers({spaced, broken}), spacedAlone + brokenAlone);
}
