/*
 * Tests FlagScan, which finds the flag keys that Swift code reads. withoutComments blanks comments
 * but keeps line breaks and string literals, and endOfString finds where a literal ends.
 * literalReads picks out MorvuFlags accessor calls with plain literal keys, cases reads an
 * enumeration's keys, and clauseNames checks an inheritance clause. reads joins these over given
 * sources or a walked folder into FlagRead entries of key, file and line, one per key, sorted by
 * key in byte order as each expectation here shows.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Kit/FlagScan.h"
#include "support/Fixtures.h"

namespace morvu::FlagScanTests {
namespace {

using FlagScan::Source;

std::vector<std::string> keysOf(const std::vector<FlagRead>& reads) {
    std::vector<std::string> keys;
    for (const auto& r : reads) keys.push_back(r.key);
    return keys;
}

std::vector<std::string> keysOf(const std::vector<FlagScan::FoundKey>& found) {
    std::vector<std::string> keys;
    for (const auto& f : found) keys.push_back(f.key);
    return keys;
}

TEST(FlagScanComments, BlanksCommentsAndKeepsLinesAndStrings) {
    struct Case {
        std::string in, out;
    };
    // Each blanked character becomes one space and line breaks stay, so every position keeps its
    // line. Strings, triple-quoted ones included, keep comment signs inside them, and an unclosed
    // block comment is blanked to the end.
    const std::vector<Case> cases{
        {"a // b\nc", "a     \nc"},
        {"a /* b\nc */ d", "a     \n     d"},
        {"/*/x", "   x"},                      // the "*/" may share the asterisk of "/*"
        {"/* /* x */ y */", "           y */"}, // block comments don't nest
        {"\"// not a comment\" x", "\"// not a comment\" x"},
        {"\"\"\"\n/* kept */\n\"\"\" // gone", "\"\"\"\n/* kept */\n\"\"\"        "},
        {"\"a\\\"b // c\"", "\"a\\\"b // c\""}, // an escaped quote doesn't end the literal
        {"// é€\nx", "     \nx"},                 // one space a character, not a byte
        {"/* open", "       "},
    };
    for (const auto& c : cases) EXPECT_EQ(FlagScan::withoutComments(c.in), c.out) << c.in;
}

TEST(FlagScanStrings, EndOfString) {
    struct Case {
        std::string text;
        std::size_t end;
    };
    // The result is the index just past the closing quote, so "abc" x gives 5. An escaped quote
    // doesn't close the literal, and an unclosed plain literal stops after the line break, at 6.
    // An unclosed triple-quoted literal or a trailing backslash runs to the text's length, and an
    // interpolation's parenthesis leaves the next quote as the end.
    const std::vector<Case> cases{
        {"\"abc\" x", 5},    {"\"a\\\"b\" x", 6}, {"\"open\nnext\"", 6}, {"\"\"\"a\"b\"\"\" x", 9},
        {"\"\"\"never", 8},   {"\"trailing\\", 10}, {"\"\\(x)\" y", 6},
    };
    for (const auto& c : cases) EXPECT_EQ(FlagScan::endOfString(0, c.text), c.end) << c.text;
}

TEST(FlagScanLiterals, MatchesOnlyAccessorCallsWithPlainLiterals) {
    // Spaces, a no-break space and line breaks may surround the dot and the parenthesis, and keys
    // may be non-ASCII. A variable key, an empty or interpolated literal, a labelled argument, an
    // unknown accessor and a generic accessor are all passed over.
    std::string text = "MorvuFlags.isOn(\"a\")\n"
                       "MorvuFlags . string ( \"b\", default: \"x\")\n"
                       "MorvuFlags\n  .number(\n \"c\")\n"
                       "MorvuFlags.int(key)\n"
                       "MorvuFlags.value(\"\")\n"
                       "MorvuFlags.force(\"e\\(x)\")\n"
                       "MorvuFlags.isOn(key: \"f\")\n"
                       "MorvuFlags.other(\"g\")\n"
                       "MorvuFlags.value<Int>(\"h\")\n"
                       "MorvuFlags.force(\"ü-ß\")\n"
                       "MorvuFlags.isOn(\u00A0\"nbsp\")\n";
    auto found = FlagScan::literalReads(text);
    EXPECT_EQ(keysOf(found), (std::vector<std::string>{"a", "b", "c", "ü-ß", "nbsp"}));
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(FlagScan::line(found[2].position, text), 3); // the line of MorvuFlags
}

TEST(FlagScanCases, ReadsEachDeclarationForm) {
    struct Case {
        std::string body;
        std::vector<std::string> keys;
    };
    // String raw values replace case names and backticks are dropped. One raw value that isn't a
    // string voids the whole clause, while an empty string still counts as a key. Nested types,
    // switch cases, strings and words ending in case are skipped, and a bare case followed by a
    // line break yields nothing. The first unmatched brace ends the body, and an unclosed string
    // yields nothing.
    const std::vector<Case> cases{
        {"case a, b\n}", {"a", "b"}},
        {"case `default`\n}", {"default"}},
        {"case a = \"x-a\", b = \"x-b\"\n}", {"x-a", "x-b"}},
        {"case a(Int)\n}", {"a"}},
        {"case a = 1, b\n}", {}},
        {"case e = \"\"\n}", {""}},
        {"case\nnext\n}", {}},
        {"case a,\n  b\n}", {"a", "b"}},
        {"enum Inner { case hidden }\ncase shown\n}", {"shown"}},
        {"var v: Int { switch self { case .a: 1 } }\ncase real\n}", {"real"}},
        {"let s = \"case fake {\"\ncase real\n}", {"real"}},
        {"showcase x\n_case y\ncase z\n}", {"z"}},
        {"case a\n}\ncase after\n", {"a"}},
        {"case ünï\n}", {"ünï"}},
        {"case a = \"open\n}", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(keysOf(FlagScan::cases(0, c.body)), c.keys) << c.body;
}

TEST(FlagScanClauses, NamesOnlyTheBareProtocol) {
    struct Case {
        std::string clause;
        bool names;
    };
    // The name must be a whole entry of the comma list, and generic arguments or empty entries
    // around it are allowed. A qualified name, a where clause after it, a longer name or an empty
    // clause don't count.
    const std::vector<Case> cases{
        {"String, MorvuFlag ", true}, {"\n  MorvuFlag\n", true}, {"MorvuFlag<X>", true},
        {",,MorvuFlag", true},        {"Kit.MorvuFlag", false},  {"MorvuFlag where X: Y", false},
        {"MorvuFlags", false},        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FlagScan::clauseNames(c.clause, "MorvuFlag"), c.names) << c.clause;
}

TEST(FlagScanSources, EnumerationsConformingElsewhereAndFirstReadWins) {
    std::vector<Source> sources{
        {"Plain.swift", "enum Flags: String {\n  case beta, alpha = \"al\"\n}\nenum FlagsMore: String { case nope }\n"},
        {"Conform.swift", "import MorvuKit\nextension Flags: MorvuFlag {}\n"
                          "let x = MorvuFlags.isOn(\"beta\")\n"},
        {"Other.swift", "// MorvuFlags.isOn(\"commented\")\n\nlet y = MorvuFlags.isOn(\"Zeta\")\n"
                        "let z = \"\"\"\nMorvuFlags.isOn(\"inString\")\n\"\"\"\n"},
        {"NoString.swift", "enum Bare: MorvuFlag { case gone }\n"},
        {"Through.swift", "protocol Mine: MorvuFlag {}\nenum ViaMine: String, Mine { case indirect }\n"},
    };
    // Flags conforms only through an extension in another source, yet its cases count, alpha under
    // its raw value al. FlagsMore doesn't conform, Bare has no String raw type, and ViaMine
    // conforms only through a protocol, so none of their cases count. The commented read is
    // dropped, but the one inside a triple-quoted string is kept.
    auto reads = FlagScan::reads(sources);
    EXPECT_EQ(reads, (std::vector<FlagRead>{
                         {"Zeta", "Other.swift", 3},
                         {"al", "Plain.swift", 2},
                         {"beta", "Conform.swift", 3}, // a flag source's literal read before the enum case
                         {"inString", "Other.swift", 5},
                     }));
}

TEST(FlagScanSources, WithinOneSourceLiteralsComeBeforeCases) {
    std::vector<Source> sources{
        {"A.swift", "enum K: String, MorvuFlag {\n case k\n}\nlet v = MorvuFlags.isOn(\"k\")\n"},
        {"B.swift", "let b = MorvuFlags.isOn(\"k\")\n"},
    };
    EXPECT_EQ(FlagScan::reads(sources), (std::vector<FlagRead>{{"k", "A.swift", 4}}));
    EXPECT_TRUE(FlagScan::reads(std::vector<Source>{}).empty());
    EXPECT_TRUE(FlagScan::reads(std::vector<Source>{{"x.swift", "enum K: String { case a }"}}).empty());
}

TEST(FlagScanSources, ManyKeysTakeTimeInProportion) {
    // An enumeration of 10,000 cases and as many literal reads, one a line, each line with a
    // comment. Finding each key's line by counting from the top of this 3 MB source took most
    // of a minute; a linear scan takes a fraction of a second.
    constexpr int keys = 10000;
    const std::string comment = " // " + std::string(120, '-') + "\n";
    std::string text = "enum Keys: String, MorvuFlag {\n";
    for (int i = 0; i < keys; ++i) text += "  case c" + std::to_string(i) + comment;
    text += "}\n";
    for (int i = 0; i < keys; ++i) text += "let v" + std::to_string(i) + " = MorvuFlags.isOn(\"r" + std::to_string(i) + "\")" + comment;
    const auto started = std::chrono::steady_clock::now();
    const auto reads = FlagScan::reads(std::vector<Source>{{"Keys.swift", text}});
    const auto took = std::chrono::steady_clock::now() - started;
    // The c and r prefixes keep case keys and literal keys apart, so none of them collapse.
    ASSERT_EQ(reads.size(), 2u * keys);
    EXPECT_EQ(reads.front(), (FlagRead{"c0", "Keys.swift", 2}));
    EXPECT_EQ(reads.back(), (FlagRead{"r9999", "Keys.swift", keys + 3 + 9999}));
    EXPECT_LT(took, std::chrono::seconds(5)) << std::chrono::duration<double>(took).count() << " s";
}

TEST(FlagScanFolder, WalksOnlyTheSwiftFilesThatCount) {
    test::TempDir dir;
    const std::string read = "let v = MorvuFlags.isOn(\"%\")\n";
    auto reading = [&](const std::string& key) {
        std::string s = read;
        s.replace(s.find('%'), 1, key);
        return s;
    };
    dir.write("App/Main.swift", reading("main"));
    dir.write("App/Deep/Nested/Inner.swift", "\n" + reading("inner"));
    dir.write("App/Pods/X.swift", reading("pods"));
    dir.write("App/lib/build/X.swift", reading("build"));
    dir.write("fastlane/X.swift", reading("fastlane"));
    dir.write("App.xcodeproj/X.swift", reading("xcodeproj"));
    dir.write(".hidden/X.swift", reading("hiddenFolder"));
    dir.write("App/.Hidden.swift", reading("hiddenFile"));
    dir.write("App/Upper.SWIFT", reading("upper"));
    dir.write("App/notes.txt", reading("text"));
    dir.write("App/build", "not a folder, still skipped");
    dir.write("App/Folder.swift/In.swift", reading("folderNamedSwift"));
    dir.write("App/Bad.swift", reading("bad") + std::string("\xff\xfe"));
    dir.write("App/Types.swift", "enum Keys: String {\n case typed\n}\n");
    dir.write("App/Conform.swift", "extension Keys: MorvuFlag {}\n");
    // A link to a file is read through, a link to a folder is not followed, and a FIFO is not read.
    dir.write("Elsewhere/Target.txt", reading("linkedFile"));
    dir.write("Linked/Y.swift", reading("linkedFolder"));
    std::filesystem::create_symlink(dir.path() / "Elsewhere/Target.txt", dir.path() / "App/Link.swift");
    std::filesystem::create_directory_symlink(dir.path() / "Linked", dir.path() / "App/LinkDir");
    ASSERT_EQ(::mkfifo((dir.path() / "App/Pipe.swift").c_str(), 0600), 0);

    // The result leaves out files under the four skipped folder names written above, hidden
    // folders and files, the upper-case extension, non-Swift files and the file with invalid UTF-8
    // bytes. The folder named Folder.swift is entered, and Types.swift gets its conformance from
    // Conform.swift. Paths are relative to the scanned root.
    auto reads = FlagScan::reads(dir.path());
    // "Linked/Y.swift" is met by the walk itself, not through the link.
    EXPECT_EQ(keysOf(reads), (std::vector<std::string>{"folderNamedSwift", "inner", "linkedFile", "linkedFolder",
                                                       "main", "typed"}));
    ASSERT_EQ(reads.size(), 6u);
    EXPECT_EQ(reads[1], (FlagRead{"inner", "App/Deep/Nested/Inner.swift", 2}));
    // A read through a file link is reported under the link's own path.
    EXPECT_EQ(reads[2], (FlagRead{"linkedFile", "App/Link.swift", 1}));
    EXPECT_EQ(reads[5], (FlagRead{"typed", "App/Types.swift", 2}));
    // The same tree named with "." and ".." components reports the same relative paths.
    EXPECT_EQ(FlagScan::reads(dir.path() / "App" / ".." / "."), reads);
}

TEST(FlagScanFolder, MissingOrEmptyFoldersGiveNothing) {
    test::TempDir dir;
    EXPECT_TRUE(FlagScan::reads(dir.path()).empty());
    EXPECT_TRUE(FlagScan::reads(dir.path() / "missing").empty());
    dir.write("a.swift", "let x = 1\n");
    EXPECT_TRUE(FlagScan::reads(dir.path()).empty());
    // A missing folder, or a path naming a file, gives an empty result.
    EXPECT_TRUE(FlagScan::reads(dir.path() / "a.swift").empty());
}

TEST(FlagScanFolder, ALargeTreeGivesEveryFileItsOwnReadsAtTheirPlaces) {
    // Enough files that they are read on several threads: every outcome must still belong to its
    // own file, and a conformance declared in one file must reach an enumeration in another.
    test::TempDir dir;
    constexpr int files = 300;
    for (int i = 0; i < files; ++i) {
        // File i starts with i % 5 blank lines, which puts its read on line i % 5 + 1. The keys
        // 1000 + i all have four digits, so byte order matches i and reads[i] is the read of file
        // i.
        std::string text(static_cast<std::size_t>(i % 5), '\n');
        text += "let v = MorvuFlags.isOn(\"key" + std::to_string(1000 + i) + "\")\n";
        dir.write("M" + std::to_string(i % 7) + "/F" + std::to_string(i) + ".swift", text);
    }
    dir.write("M3/Keys.swift", "enum Keys: String {\n  case typed\n}\n");
    dir.write("M5/Z.swift", "extension Keys: MorvuFlag {}\n");
    auto reads = FlagScan::reads(dir.path());
    ASSERT_EQ(reads.size(), static_cast<std::size_t>(files + 1));
    for (int i = 0; i < files; ++i)
        EXPECT_EQ(reads[static_cast<std::size_t>(i)],
                  (FlagRead{"key" + std::to_string(1000 + i),
                            "M" + std::to_string(i % 7) + "/F" + std::to_string(i) + ".swift", i % 5 + 1}));
    // typed comes from Keys.swift in M3, which conforms through Z.swift in M5, and it sorts after
    // every key.
    EXPECT_EQ(reads.back(), (FlagRead{"typed", "M3/Keys.swift", 2}));
}

TEST(FlagScanFolder, AHugeSourceIsPassedOver) {
    test::TempDir dir;
    dir.write("Small.swift", "let v = MorvuFlags.isOn(\"small\")\n");
    dir.write("Huge.swift", "let v = MorvuFlags.isOn(\"huge\")\n");
    // Sparse, so the test costs no disk: 65 MiB is past what any source is read up to.
    std::filesystem::resize_file(dir.path() / "Huge.swift", std::uintmax_t{65} << 20);
    EXPECT_EQ(keysOf(FlagScan::reads(dir.path())), std::vector<std::string>{"small"});
}

} // namespace
} // namespace morvu::FlagScanTests
