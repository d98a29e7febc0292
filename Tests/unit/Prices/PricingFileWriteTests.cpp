/*
 * Tests PricingFile::writeDaroro and PricingFile::overridesLeavingOutDaroro against real files in
 * a temporary repository. Each test seeds metadata/pricing.json through TempDir and calls
 * writeInto, which always names product "pro" and passes the shared settings. It then reads the
 * file back as raw text or parsed Json. The cases pin down several rules: how the product's own
 * entry merges with its "daroro" record, which number spellings survive untouched, and how
 * rounding is stored. They also require that a refused or failed write leaves the old bytes, the
 * file's mode and the folder's contents as they were.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "support/Fixtures.h"

namespace morvu::PricingFileWriteTests {

namespace fs = std::filesystem;
using test::TempDir;

// Path relative to the repository root; every test reads and writes here, and the refusal messages
// below quote it.
const std::string file = "metadata/pricing.json";

// Turns whole percentages into Decimals so cases can be written as ints, e.g. {"br", -35} becomes
// -35; keys pass through as given, so any case folding is writeDaroro's own.
std::map<std::string, Decimal> percents(std::map<std::string, int> values) {
    std::map<std::string, Decimal> out;
    for (const auto& [code, value] : values) out[code] = Decimal::fromInt(value);
    return out;
}

// Extra settings that writeDaroro stores beside "countries" in the product's daroro record, as the
// first test's expected text shows.
const std::map<std::string, JSONValue> settings{{"index", JSONValue::string("morvu")},
                                                {"strength", JSONValue::number(0.6)}};

// covered defaults to empty and rounding to none, so most tests name only the percentages.
DaroroWrite writeInto(const TempDir& repo, std::map<std::string, int> values, std::set<std::string> covered = {},
                      std::optional<PriceLanding> rounding = std::nullopt) {
    return PricingFile::writeDaroro(repo.path(), "pro", percents(std::move(values)), covered, settings, rounding);
}

// Parses the file back so key-by-key checks don't depend on key order or spacing.
Json written(const TempDir& repo) { return JsonText::parse(test::readFile(repo.path() / file)); }

TEST(PricingFileWrite, MakesTheFolderAndFileWhenThereIsNone) {
    TempDir repo;
    // Keys arrive as "BR" and "in" and come out as "br" and "in", so storefront codes are
    // lower-cased; -35 is written "-35%" and 10 gets a plus sign, "+10%".
    const auto write = PricingFile::writeDaroro(repo.path(), "pro_monthly", percents({{"BR", -35}, {"in", 10}}),
                                                {"br", "in"}, settings, std::nullopt);
    // DaroroWrite's three parts, as the merge cases bear out: what was written, which earlier
    // values were replaced (as text), and which storefronts lost Daroro's own entries; only the
    // first is filled for a new file.
    EXPECT_EQ(write, (DaroroWrite{{{"br", "-35%"}, {"in", "+10%"}}, {}, {}}));
    // Exact text: sorted keys, two-space indent and a trailing newline, with the daroro record
    // created alongside the product entry.
    EXPECT_EQ(test::readFile(repo.path() / file), R"({
  "daroro": {
    "pro_monthly": {
      "countries": {
        "br": "-35%",
        "in": "+10%"
      },
      "index": "morvu",
      "strength": 0.6
    }
  },
  "pro_monthly": {
    "br": "-35%",
    "in": "+10%"
  }
}
)");
}

// The product's entry and Daroro's earlier record, and what a write with new percentages and
// covered storefronts makes of them.
TEST(PricingFileWrite, MergesEachEntryAsItsOwnerWroteIt) {
    // Each case seeds both the "pro" entry and a separate "other" record, so the loop can check
    // that only "pro" is touched.
    struct Case {
        const char* name;
        const char* entry;   // the product's entry before
        const char* earlier; // Daroro's "countries" before
        std::map<std::string, int> values;
        std::set<std::string> covered;
        const char* after;     // the entry after ("null" when it is gone)
        const char* countries; // the record's "countries" after
        // The expected return value in its three parts: written, replaced, removed.
        DaroroWrite write;
    };
    // Worked example: in "Daroro's own taken out where covered", BR's "-30%" equals the earlier
    // record's br, and br is covered with no new value, so it is removed and reported while dk's
    // 59 stays; in "the user's string stays", "-20%" differs from the record's "-25%", so it
    // counts as the user's and is kept while the record's entry still goes.
    const std::vector<Case> cases{
        {"the user's number replaced", R"({"br": 4.99})", "{}", {{"br", -35}}, {"br"}, R"({"br": "-35%"})",
         R"({"br": "-35%"})", {{{"br", "-35%"}}, {{"br", "4.99"}}, {}}},
        {"Daroro's own taken out where covered", R"({"BR": "-30%", "dk": 59})", R"({"br": "-30%"})", {}, {"br"},
         R"({"dk": 59})", "{}", {{}, {}, {"br"}}},
        {"Daroro's own kept where not covered", R"({"BR": "-30%"})", R"({"br": "-30%"})", {{"in", 10}}, {"in"},
         R"({"BR": "-30%", "in": "+10%"})", R"({"br": "-30%", "in": "+10%"})", {{{"in", "+10%"}}, {}, {}}},
        {"the user's string stays where Daroro leaves it", R"({"se": "-20%"})", R"({"se": "-25%"})", {}, {"se"},
         R"({"se": "-20%"})", "{}", {}},
        {"the user's string replaced and reported", R"({"se": "-20%"})", "{}", {{"se", -10}}, {"se"},
         R"({"se": "-10%"})", R"({"se": "-10%"})", {{{"se", "-10%"}}, {{"se", "-20%"}}, {}}},
        {"territories and groups never touched", R"({"SWE": "-20%", "eu": "keep"})", R"({"SWE": "-20%"})",
         {{"se", -10}}, {"se"}, R"({"SWE": "-20%", "eu": "keep", "se": "-10%"})", R"({"se": "-10%"})",
         {{{"se", "-10%"}}, {}, {}}},
        {"other values shown as JSON", R"({"br": true, "mx": [1], "in": 12345678901234567890123})", "{}",
         {{"br", -35}, {"mx", -20}, {"in", -40}}, {}, R"({"br": "-35%", "in": "-40%", "mx": "-20%"})",
         R"({"br": "-35%", "in": "-40%", "mx": "-20%"})",
         {{{"br", "-35%"}, {"in", "-40%"}, {"mx", "-20%"}},
          {{"br", "true"}, {"in", "12345678901234567890123"}, {"mx", "[1]"}},
          {}}},
        {"an emptied entry goes, its record stays", R"({"at": "-20%", "br": "-30%"})",
         R"({"at": "-20%", "br": "-30%"})", {}, {"at", "br"}, "null", "{}", {{}, {}, {"at", "br"}}},
    };
    for (const auto& c : cases) {
        TempDir repo;
        // Wraps the case's texts into a whole file; the "other" record must come through unchanged
        // every time.
        repo.write(file, std::string(R"({"pro": )") + c.entry + R"(, "daroro": {"pro": {"countries": )" + c.earlier +
                             R"(}, "other": {"countries": {"se": "-5%"}}}})");
        EXPECT_EQ(writeInto(repo, c.values, c.covered), c.write) << c.name;
        const Json after = written(repo);
        // An emptied entry is dropped from the file, so a missing "pro" key is compared as JSON
        // null.
        EXPECT_EQ(after.contains("pro") ? after["pro"] : Json(nullptr), Json::parse(c.after)) << c.name;
        EXPECT_EQ(after["daroro"]["pro"]["countries"], Json::parse(c.countries)) << c.name;
        // strength comes from the shared settings, so every write rewrites the record's settings,
        // not only its countries.
        EXPECT_EQ(after["daroro"]["pro"]["strength"], 0.6) << c.name;
        EXPECT_EQ(after["daroro"]["other"], Json::parse(R"({"countries": {"se": "-5%"}})")) << c.name;
    }
}

// The file starts with {"round": "closest"}. A PriceLanding with any field set replaces it, and
// its amount is stored as true when a round mode is given, or as a percent string without one. An
// empty PriceLanding, like none at all, leaves the old object.
TEST(PricingFileWrite, StoresOnlyTheRoundingItIsGiven) {
    struct Case {
        std::optional<PriceLanding> rounding;
        const char* stored;
    };
    const std::vector<Case> cases{
        {PriceLanding{"at-most", Decimal::fromInt(5), "99"}, R"({"ending": "99", "nice": true, "round": "at-most"})"},
        {PriceLanding{std::nullopt, Decimal::fromInt(3), std::nullopt}, R"({"nice": "3%"})"},
        {PriceLanding{}, R"({"round": "closest"})"},
        {std::nullopt, R"({"round": "closest"})"},
    };
    for (const auto& c : cases) {
        TempDir repo;
        repo.write(file, R"({"rounding": {"round": "closest"}})");
        writeInto(repo, {{"br", -35}}, {}, c.rounding);
        EXPECT_EQ(written(repo)["rounding"], Json::parse(c.stored)) << c.stored;
    }
}

TEST(PricingFileWrite, KeepsEveryNumberAsTheUserWroteIt) {
    TempDir repo;
    // Numbers in other products, in intro offers and in the user's own entry use spellings a round
    // trip through a double would lose: trailing zeros, an exponent, an integer too large for a
    // double.
    repo.write(file, R"({"app": {"se": 4.990, "dk": 12345678901234567890123, "no": 1e2, "fi": -2, "de": 4.99},
                         "intro-offers": {"pro": {"se": 0.50}},
                         "daroro": {"pro": {"strength": 0.60, "countries": {}}},
                         "pro": {"br": 4.990}})");
    const auto write = writeInto(repo, {{"br", -35}});
    // The replaced value is reported normalized, "4.99" not "4.990", yet every other number's text
    // must survive byte for byte.
    EXPECT_EQ(write.replaced, (std::map<std::string, std::string>{{"br", "4.99"}}));
    const std::string text = test::readFile(repo.path() / file);
    for (const char* kept : {"\"se\": 4.990", "\"dk\": 12345678901234567890123", "\"no\": 1e2", "\"fi\": -2",
                             "\"de\": 4.99", "\"se\": 0.50"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    // Daroro's own settings are written anew.
    EXPECT_NE(text.find("\"strength\": 0.6\n"), std::string::npos) << text;
}

// Runs a write that must be refused, and checks that the file's bytes are as they were.
std::string refusedLeavingItWhole(const TempDir& repo, const std::string& before) {
    // Stays empty when nothing is thrown, so the caller's message comparison then fails.
    std::string message;
    try {
        writeInto(repo, {{"br", -35}});
    } catch (const CLIError& error) {
        // A refusal is a CLIError with exit code 1; any other exception escapes this catch and
        // fails the test.
        EXPECT_EQ(error.exitCode(), 1);
        message = error.description();
    }
    // Compared byte for byte, so even rewriting the same content differently would fail.
    EXPECT_EQ(test::readFile(repo.path() / file), before);
    return message;
}

TEST(PricingFileWrite, NeverWritesOverAFileItCouldNotRead) {
    const std::string notObject = "metadata/pricing.json isn't a JSON object of product IDs, so Daroro's prices "
                                  "weren't written to it.";
    struct Case {
        std::string text;
        std::string message;
    };
    // A top-level array and an unclosed object share one message; a string product entry and a
    // non-object daroro key each name what they should be.
    const std::vector<Case> cases{
        {"[]", notObject},
        {"{\"pro\": {\"se\": 1}", notObject},
        {"{\"pro\": \"-10%\"}", "metadata/pricing.json: pro is an object of countries and their prices."},
        {"{\"daroro\": []}", "metadata/pricing.json: parity is an object of products and how Daroro made their prices."},
        {"{\"app\":{\"se\":59}," + std::string(PricingFile::largest, ' ') + "}",
         "metadata/pricing.json is larger than 4 MiB, so it isn't read as a pricing file."},
    };
    for (const auto& c : cases) {
        TempDir repo;
        repo.write(file, c.text);
        EXPECT_EQ(refusedLeavingItWhole(repo, c.text), c.message) << c.text.substr(0, 40);
    }

    TempDir outside;
    outside.write("pricing.json", "{}");
    TempDir linked;
    fs::create_directories(linked.path() / "metadata");
    // A symlink at the pricing path that points into another temporary directory is refused, and
    // the target's "{}" must stay as it was.
    fs::create_symlink(outside.path() / "pricing.json", linked.path() / file);
    EXPECT_EQ(refusedLeavingItWhole(linked, "{}"), "metadata/pricing.json leads out of the repository, so it isn't read.");

    TempDir fifo;
    fs::create_directories(fifo.path() / "metadata");
    // A named pipe at the path: the write must throw rather than replace it, and the pipe must
    // still be there afterwards.
    ASSERT_EQ(::mkfifo((fifo.path() / file).c_str(), 0644), 0);
    EXPECT_THROW(writeInto(fifo, {{"br", -35}}), CLIError);
    EXPECT_TRUE(fs::is_fifo(fifo.path() / file));
}

TEST(PricingFileWrite, AFailedWriteLeavesTheOldFileWholeAndAWriteKeepsItsMode) {
    TempDir repo;
    const std::string before = R"({"pro": {"se": 4.990}})";
    const fs::path path = repo.write(file, before);
    // A non-default mode, so the check below shows the rewrite keeps the old file's permissions.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    writeInto(repo, {{"br", -35}});
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, fs::perms(0640));
    const std::string now = test::readFile(path);

    // The new text can't be written whole (a file size limit stops even root): the old file stays.
    {
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
        // turns the overflow into a failed write. 16 bytes is less than the new text, and both the
        // limit and the handler are restored before any assertion.
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // This failure surfaces as fs::filesystem_error, not as a CLIError.
        EXPECT_THROW(writeInto(repo, {{"br", -20}}), fs::filesystem_error);
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(test::readFile(path), now);
    // Only pricing.json is left in metadata, so the failed write leaves no partial or extra file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST(PricingFileWrite, AReadOnlyFolderLeavesTheOldFileWhole) {
    // Root ignores a folder's write permission, so the write couldn't be made to fail.
    if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder doesn't stop root";
    TempDir repo;
    const fs::path path = repo.write(file, R"({"pro": {"se": 4.990}})");
    const std::string now = test::readFile(path);
    // The file itself stays writable, so the expected failure shows that the write must change the
    // folder, not just the file; the mode is restored before the check so TempDir can clean up.
    ASSERT_EQ(::chmod(path.parent_path().c_str(), 0555), 0);
    EXPECT_THROW(writeInto(repo, {{"br", -20}}), fs::filesystem_error);
    ::chmod(path.parent_path().c_str(), 0755);
    EXPECT_EQ(test::readFile(path), now);
}

TEST(PricingFileWrite, ReadingForANewAnswerLeavesOutWhatDaroroWroteForItsStorefronts) {
    TempDir repo;
    // SE's "-20%" equals Daroro's record for se; no's "-10%" differs from the record's "-15%", so
    // it counts as the user's.
    repo.write(file, R"({"pro": {"SE": "-20%", "dk": 59, "no": "-10%"},
                         "daroro": {"pro": {"countries": {"se": "-20%", "no": "-15%"}}}})");
    auto countries = [](const std::vector<PriceOverride>& overrides) {
        std::vector<std::string> out;
        for (const auto& entry : overrides) out.push_back(entry.country + " " + entry.typed());
        return out;
    };
    // Only se is left out: dk has no record entry and no's value is the user's. Results keep the
    // file's order, not sorted order.
    EXPECT_EQ(countries(PricingFile::overridesLeavingOutDaroro(repo.path(), "pro", {"se", "dk", "no"})),
              (std::vector<std::string>{"dk 59", "no -10%"}));
    // With no storefronts given nothing is left out, and codes come back lower-cased.
    EXPECT_EQ(countries(PricingFile::overridesLeavingOutDaroro(repo.path(), "pro", {})),
              (std::vector<std::string>{"se -20%", "dk 59", "no -10%"}));
    TempDir none;
    // A repository without a pricing file gives no overrides rather than an error.
    EXPECT_TRUE(PricingFile::overridesLeavingOutDaroro(none.path(), "pro", {"se"}).empty());
}

} // namespace morvu::PricingFileWriteTests
