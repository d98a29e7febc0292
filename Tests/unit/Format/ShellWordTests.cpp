#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "support/Run.h"

namespace ShellWordTests {

namespace Format = morvu::Format;

namespace {

struct Case {
    std::string word;
    std::string quoted;
};

// What a shell makes of each quoted word: the words are handed over in the argument vector and
// each is read by the shell with eval, which must find exactly one word. The words read back
// come out one after another, each ended by a NUL.
std::vector<std::string> readBack(const std::vector<std::string>& shell, const std::vector<std::string>& quoted) {
    std::vector<std::string> words(shell.begin() + 1, shell.end());
    words.insert(words.end(), {"-c",
                               "for quoted do eval \"set -- $quoted\"; [ $# -eq 1 ] || exit 3; printf '%s\\0' \"$1\"; done",
                               "shell"});
    words.insert(words.end(), quoted.begin(), quoted.end());
    auto result = morvu::test::Run(words).program(shell.front()).go();
    EXPECT_EQ(result.exit, 0) << shell.front() << "\n" << result.err;
    std::vector<std::string> read;
    for (std::size_t start = 0; start < result.out.size();) {
        auto end = result.out.find('\0', start);
        if (end == std::string::npos) break;
        read.push_back(result.out.substr(start, end - start));
        start = end + 1;
    }
    return read;
}

void expectReadBackAsTheWords(const std::vector<std::string>& shell, const std::vector<Case>& cases) {
    std::vector<std::string> quoted;
    for (const auto& c : cases) quoted.push_back(Format::shellWord(c.word));
    auto read = readBack(shell, quoted);
    ASSERT_EQ(read.size(), cases.size()) << shell.front();
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(read[i], cases[i].word) << shell.front() << ": " << quoted[i];
}

} // namespace

TEST(FormatShellWord, SafeWordsStayAndOthersAreQuoted) {
    const std::vector<Case> cases{
        {"", "''"},
        {"abc-DEF_123", "abc-DEF_123"},
        {"@%+=:,./_-", "@%+=:,./_-"},
        {"key=value", "key=value"},
        {"=x", "'=x'"},
        {"with space", "'with space'"},
        {"it's", "'it'\\''s'"},
        {"'", "''\\'''"},
        {"caf\u00E9", "'caf\u00E9'"},
        {"$HOME", "'$HOME'"},
        {"`id`", "'`id`'"},
        {"back\\slash", "'back\\slash'"},
        {"*", "'*'"},
        {"~", "'~'"},
        {"a;b|c&d", "'a;b|c&d'"},
        {"-n", "-n"},
        {"--help", "--help"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::shellWord(c.word), c.quoted) << c.word;
    // Words without control characters stay in the form every POSIX shell reads.
    expectReadBackAsTheWords({"/bin/sh"}, cases);
    expectReadBackAsTheWords({"bash"}, cases);
    expectReadBackAsTheWords({"zsh", "-f"}, cases);
}

TEST(FormatShellWord, ControlCharactersAreKeptAsEscapes) {
    const std::vector<Case> cases{
        {"a\nb", "$'a\\nb'"},
        {"x\r\ny", "$'x\\r\\ny'"},
        {"a\tb c", "$'a\\tb c'"},
        {"\x1b]0;owned\x07\x1b[2Jx", "$'\\033]0;owned\\007\\033[2Jx'"},
        {"\x7f\r", "$'\\177\\r'"},
        // a digit after an escape stays a character of its own
        {"\x1b" "1f", "$'\\0331f'"},
        {"\x07" "777", "$'\\007777'"},
        {"k\xc2\x9b" "31m", "$'k\\302\\23331m'"},
        // quotes, backslashes, spaces and the rest keep their meaning inside the escapes
        {"it's\n", "$'it\\047s\\n'"},
        {"back\\slash\t", "$'back\\\\slash\\t'"},
        {"caf\u00E9 $HOME `id`\n", "$'caf\u00E9 $HOME `id`\\n'"},
        {"=x\n", "$'=x\\n'"},
        {"-x\n", "$'-x\\n'"},
        // the line and paragraph separators are line breaks too, though no control characters
        {"a\u2028b c", "$'a\\342\\200\\250b c'"},
        {"\u2029'", "$'\\342\\200\\251\\047'"},
        {"caf\u00E9\u2028", "$'caf\u00E9\\342\\200\\250'"},
    };
    for (const auto& c : cases) {
        const std::string quoted = Format::shellWord(c.word);
        EXPECT_EQ(quoted, c.quoted);
        EXPECT_FALSE(morvu::Unicode::hasControls(quoted)) << quoted;
        EXPECT_EQ(morvu::Unicode::lines(quoted).size(), 1u) << quoted;
    }
    expectReadBackAsTheWords({"bash"}, cases);
    expectReadBackAsTheWords({"zsh", "-f"}, cases);
}

// No shell word holds a NUL (the shell ends the word there): the NUL stays as it stands, so no
// escape makes a word that reads back as another text, and a line built from it is left out.
TEST(FormatShellWord, ANulHasNoWord) {
    for (const std::string& word : std::vector<std::string>{std::string("4\0" "5", 3), std::string("\0", 1), std::string("it's \0\n", 7)}) {
        const std::string quoted = Format::shellWord(word);
        EXPECT_NE(quoted.find('\0'), std::string::npos) << quoted;
        EXPECT_EQ(quoted.find("\\000"), std::string::npos) << quoted;
    }
}

} // namespace ShellWordTests
