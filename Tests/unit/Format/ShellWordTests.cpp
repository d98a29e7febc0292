#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "support/Run.h"

namespace ShellWordTests {

namespace Format = morvu::Format;

namespace {

// What /bin/sh makes of a quoted word: the word is handed over in the argument vector and read
// by the shell with eval, which must find exactly one word.
std::string readBackByShell(const std::string& quoted) {
    auto result = morvu::test::Run({"-c", "eval \"set -- $1\"; [ $# -eq 1 ] || exit 3; printf %s \"$1\"", "_", quoted})
                      .program("/bin/sh")
                      .go();
    EXPECT_EQ(result.exit, 0) << quoted << "\n" << result.err;
    return result.out;
}

} // namespace

TEST(FormatShellWord, SafeWordsStayAndOthersAreQuoted) {
    struct Case {
        std::string word;
        std::string quoted;
    };
    for (const auto& c : std::vector<Case>{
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
             // Control characters are left out, so a suggestion stays one clean line.
             {"a\nb", "ab"},
             {"a\tb c", "'ab c'"},
             {"\x1b]0;owned\x07\x1b[2Jx", "']0;owned[2Jx'"},
             {"k\xc2\x9b" "31m", "k31m"},
             {"\x7f\r", "''"},
             {"back\\slash", "'back\\slash'"},
             {"*", "'*'"},
             {"~", "'~'"},
             {"a;b|c&d", "'a;b|c&d'"},
             {"-n", "-n"},
         }) {
        std::string quoted = Format::shellWord(c.word);
        EXPECT_EQ(quoted, c.quoted) << c.word;
        EXPECT_EQ(readBackByShell(quoted), morvu::Unicode::withoutControls(c.word)) << quoted;
    }
}

} // namespace ShellWordTests
