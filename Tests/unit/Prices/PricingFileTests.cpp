/*
 * Tests PricingFile, which reads metadata/pricing.json under a repository root. read returns the
 * parsed file, or nullopt when there is none. overridesIn turns one product's entry, or its
 * intro-offers entry, into PriceOverride values, and landing turns the rounding object into a
 * PriceLanding. Each failure is a CLIError with exit code 1, and its text names the file and the
 * path to the bad value. Repo gives every case its own root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "support/Fixtures.h"

namespace morvu::PricingFileTests {

namespace fs = std::filesystem;
using test::TempDir;

// A repository holding metadata/pricing.json with this text.
struct Repo {
    TempDir dir;
    explicit Repo(const std::string& text) { dir.write("metadata/pricing.json", text); }
    const fs::path& root() const { return dir.path(); }
};

// The failure's text, or "" when the call passed.
template <class F> std::string failure(F&& call) {
    try {
        call();
    } catch (const CLIError& error) {
        EXPECT_EQ(error.exitCode(), 1) << error.description();
        return error.description();
    }
    return "";
}

// Each override as its region and its value as typed: "se -10%".
std::vector<std::string> typed(const std::vector<PriceOverride>& overrides) {
    std::vector<std::string> out;
    for (const auto& entry : overrides) out.push_back(entry.country + " " + entry.typed());
    return out;
}

TEST(PricingFileRead, RefusesWhatIsNotAnObjectOfProducts) {
    // An array, a string, a cut-off object, text that isn't JSON, an empty file, and a value
    // holding a byte that isn't valid UTF-8 all get the same message.
    for (const char* text : {"[]", "\"prices\"", "{\"app\":", "not json", "", "{\"app\":{\"se\":\"\xff\"}}"}) {
        Repo repo(text);
        EXPECT_EQ(failure([&] { PricingFile::read(repo.root()); }),
                  "metadata/pricing.json isn't a JSON object of product IDs.")
            << text;
    }
}

TEST(PricingFileRead, AMissingFileOrADeadLinkIsNoFile) {
    TempDir empty;
    // With no file, read gives nullopt, with no overrides, no landing and no error.
    EXPECT_EQ(PricingFile::read(empty.path()), std::nullopt);
    EXPECT_TRUE(PricingFile::overridesIn(empty.path(), "app", false).empty());
    EXPECT_EQ(PricingFile::landing(empty.path()), std::nullopt);

    TempDir dead;
    fs::create_directories(dead.path() / "metadata");
    // A link to a missing target counts as no file rather than as an error.
    fs::create_symlink(dead.path() / "gone.json", dead.path() / "metadata/pricing.json");
    EXPECT_EQ(PricingFile::read(dead.path()), std::nullopt);
}

TEST(PricingFileRead, RefusesAFileItMustNotReadNamingIt) {
    TempDir outside;
    outside.write("pricing.json", R"({"app":{"se":59}})");
    TempDir linked;
    fs::create_directories(linked.path() / "metadata");
    // A link to a file outside the root is refused even though the file's content is valid.
    fs::create_symlink(outside.path() / "pricing.json", linked.path() / "metadata/pricing.json");
    EXPECT_EQ(failure([&] { PricingFile::read(linked.path()); }),
              "metadata/pricing.json leads out of the repository, so it isn't read.");

    TempDir fifo;
    fs::create_directories(fifo.path() / "metadata");
    // A named pipe at the path is refused just like the directory below.
    ASSERT_EQ(::mkfifo((fifo.path() / "metadata/pricing.json").c_str(), 0644), 0);
    EXPECT_EQ(failure([&] { PricingFile::read(fifo.path()); }),
              "metadata/pricing.json isn't a regular file, so it isn't read.");

    TempDir folder;
    fs::create_directories(folder.path() / "metadata/pricing.json");
    EXPECT_EQ(failure([&] { PricingFile::read(folder.path()); }),
              "metadata/pricing.json isn't a regular file, so it isn't read.");

    // The valid JSON is padded with largest spaces, so the text runs past the limit by its other
    // bytes and only its size can cause the refusal.
    Repo huge("{\"app\":{\"se\":59}," + std::string(PricingFile::largest, ' ') + "}");
    EXPECT_EQ(failure([&] { PricingFile::read(huge.root()); }),
              "metadata/pricing.json is larger than 4 MiB, so it isn't read as a pricing file.");
}

TEST(PricingFileEntries, ReadsEachValueFormInTheOrderOfTheRegionsBytes) {
    Repo repo(R"({"app": {"SE": "-10%", "dk": 59, "no": -2, "fr": "keep", "eu": "+5%"},
                  "pro": {"se": 4.99, "de": 2, "at": "+2", "it": 0.5, "nl": "007"}})");
    // Regions are ordered by their bytes as written, then lower-cased. That is why "SE" (capital
    // S) comes before "dk". A negative whole number reads as steps, a positive one as a price, and
    // the text "007" as the price 7.
    EXPECT_EQ(typed(PricingFile::overridesIn(repo.root(), "app", false)),
              (std::vector<std::string>{"se -10%", "dk 59", "eu +5%", "fr keep", "no -2"}));
    EXPECT_EQ(typed(PricingFile::overridesIn(repo.root(), "pro", false)),
              (std::vector<std::string>{"at +2", "de 2", "it 0.5", "nl 7", "se 4.99"}));
    // A product the file lacks gives no entries and no error.
    EXPECT_TRUE(PricingFile::overridesIn(repo.root(), "missing", false).empty());
}

// A number with more digits than a double carries is still a number, and so an exact price.
TEST(PricingFileEntries, ALongNumberIsAnExactPrice) {
    Repo repo(R"({"app": {"se": 123456789012345678.99, "dk": 18446744073709551617, "no": 9223372036854775809,
                          "fi": 100000000000000000000, "de": 4.990000000000000000001}})");
    EXPECT_EQ(failure([&] { PricingFile::overridesIn(repo.root(), "app", false); }),
              "metadata/pricing.json: app \u2192 de: a price (59), steps (+2 or -2), a percentage (-10% or +10%) or keep.")
        << "judged by the price's rule like any other price";
    Repo prices(R"({"app": {"se": 123456789012345678.99, "dk": 18446744073709551617, "no": 9223372036854775809,
                            "fi": 100000000000000000000}})");
    // The other four values are kept digit for digit and come back ordered by region. encode
    // writes se's price exactly.
    const auto read = PricingFile::overridesIn(prices.root(), "app", false);
    EXPECT_EQ(typed(read), (std::vector<std::string>{"dk 18446744073709551617", "fi 100000000000000000000",
                                                     "no 9223372036854775809", "se 123456789012345678.99"}));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(JsonText::body(read[3].encode()), R"({"country":"se","price":123456789012345678.99})");
}

// se and SE are one storefront, as they are on the command line; se and SWE are not the same text.
TEST(PricingFileEntries, ARegionNamedTwiceInAnyLetterCaseIsRefused) {
    struct Case {
        std::string file;
        bool introOffers;
        std::string message; // empty: read
    };
    // " se" clashes with se, so names are trimmed before they are compared. Both swe and EU are
    // named twice, and the EU clash is the one reported. The last case passes because se and SWE
    // are different texts.
    const std::vector<Case> cases{
        {R"({"app": {"se": "-10%", "SE": "keep"}})", false,
         "metadata/pricing.json: app \u2192 SE is named twice: give each country one value."},
        {R"({"app": {" se": 59, "se": "+2"}})", false,
         "metadata/pricing.json: app \u2192 SE is named twice: give each country one value."},
        {R"({"app": {"swe": -2, "SWE": "keep", "EU": "-5%", "eu": "keep"}})", false,
         "metadata/pricing.json: app \u2192 EU is named twice: give each country one value."},
        {R"({"intro-offers": {"pro": {"Dk": "keep", "dK": "keep"}}})", true,
         "metadata/pricing.json: intro-offers \u2192 pro \u2192 DK is named twice: give each country one value."},
        {R"({"app": {"se": 59, "SWE": "keep", "eu": "-10%"}})", false, ""},
    };
    for (const auto& c : cases) {
        Repo repo(c.file);
        // The intro-offers case reads pro from under intro-offers; the others read app.
        const std::string product = c.introOffers ? "pro" : "app";
        EXPECT_EQ(failure([&] { PricingFile::overridesIn(repo.root(), product, c.introOffers); }), c.message) << c.file;
    }
}

TEST(PricingFileEntries, RefusesAValueNamingTheRegionAsWritten) {
    // The prefix names the region as written, so SE stays SE here, while the duplicate messages
    // upper-case it.
    const std::string form = " is a price (59), steps (\"+2\", or -2), a percentage (\"-10%\") or \"keep\".";
    // A negative fraction, a non-number, an over-large negative and 1e300 all get the form
    // message. Of the two neighbouring large negatives, one is refused by the steps' range and the
    // other only by the form. Spaces in a key are kept in the message, while the control character
    // is left out.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"SE": -2.5})", "metadata/pricing.json: pro \u2192 SE" + form},
        {R"({"se": true})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": null})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": [59]})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": {"price": 59}})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": -99999999999999999999})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": -9223372036854775809})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": -18446744073709551616})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": -99999999999999999999999})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": 1e300})", "metadata/pricing.json: pro \u2192 se" + form},
        {R"({"se": "+0%"})", "metadata/pricing.json: pro \u2192 se: 0% changes nothing."},
        {R"({"se": 0})", "metadata/pricing.json: pro \u2192 se: a price is more than 0."},
        {R"({"se": -9223372036854775808})", "metadata/pricing.json: pro \u2192 se: steps are between -50 and +50."},
        {R"({" x ": 59})", "metadata/pricing.json: pro \u2192  x : "},
        {R"({"s\u001b[2Je": 59})", "metadata/pricing.json: pro \u2192 s[2Je: "},
    };
    for (const auto& [entry, message] : cases) {
        Repo repo(R"({"pro": )" + entry + "}");
        const std::string got = failure([&] { PricingFile::overridesIn(repo.root(), "pro", false); });
        // Only the start is compared, because the message may go on after it.
        EXPECT_TRUE(got.starts_with(message)) << entry << "\n  gave: " << got;
    }
}

TEST(PricingFileEntries, IntroductoryOffersAreTheirOwnEntries) {
    Repo repo(R"({"pro": {"dk": 59}, "intro-offers": {"pro": {"se": "keep"}, "bad": "keep"}})");
    // true reads intro-offers → pro and false reads the top-level pro, so each sees only its own
    // entry.
    EXPECT_EQ(typed(PricingFile::overridesIn(repo.root(), "pro", true)), (std::vector<std::string>{"se keep"}));
    EXPECT_EQ(typed(PricingFile::overridesIn(repo.root(), "pro", false)), (std::vector<std::string>{"dk 59"}));
    EXPECT_EQ(failure([&] { PricingFile::overridesIn(repo.root(), "bad", true); }),
              "metadata/pricing.json: intro-offers \u2192 bad is an object of countries and their prices.");

    // An intro-offers value that isn't an object gives no entries and no error, while a product
    // whose value isn't an object is refused.
    Repo notAnObject(R"({"intro-offers": ["pro"], "pro": "59"})");
    EXPECT_TRUE(PricingFile::overridesIn(notAnObject.root(), "pro", true).empty());
    EXPECT_EQ(failure([&] { PricingFile::overridesIn(notAnObject.root(), "pro", false); }),
              "metadata/pricing.json: pro is an object of countries and their prices.");

    Repo onlyRecords(R"({"rounding": {"nice": true}, "daroro": {"pro": {"countries": {"se": "-20%"}}}})");
    // Entries under rounding and daroro are never read as products, so the daroro entry for pro
    // gives nothing.
    EXPECT_TRUE(PricingFile::overridesIn(onlyRecords.root(), "pro", false).empty());
    EXPECT_TRUE(PricingFile::overridesIn(onlyRecords.root(), "app", false).empty());
}

TEST(PricingFileRounding, ReadsEachMemberFormAndRefusesByTheFilesNames) {
    const Decimal five = Decimal::fromInt(5);
    struct Case {
        std::string rounding;
        std::optional<PriceLanding> landing; // nothing: refused with `message`
        std::string message = "";
    };
    // nice true means 5%, and a number or "3%" gives that percentage. round is lower-cased, and
    // the number 99 becomes the ending "99". A boolean, null, array or object for round, ending or
    // nice is passed over. The number 1 for round is refused, and it is judged before nice 20. An
    // ending needs nice, and rounding itself must be an object.
    const std::vector<Case> cases{
        {R"({"nice": true})", PriceLanding{std::nullopt, five, std::nullopt}},
        {R"({"nice": false})", PriceLanding{}},
        {R"({"nice": 2.5})", PriceLanding{std::nullopt, Decimal::parse("2.5"), std::nullopt}},
        {R"({"nice": "3%"})", PriceLanding{std::nullopt, Decimal::fromInt(3), std::nullopt}},
        {R"({"round": "Closest"})", PriceLanding{"closest", std::nullopt, std::nullopt}},
        {R"({"round": true, "ending": false, "nice": null})", PriceLanding{}},
        {R"({"round": [1], "nice": {}})", PriceLanding{}},
        {R"({})", PriceLanding{}},
        {R"({"nice": true, "ending": 99})", PriceLanding{std::nullopt, five, "99"}},
        {R"({"nice": 20})", std::nullopt, "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
        {R"({"nice": 1e300})", std::nullopt, "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
        {R"({"nice": -5})", std::nullopt, "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
        {R"({"round": 1, "nice": 20})", std::nullopt,
         "metadata/pricing.json: rounding: round is at-least, at-most or closest."},
        {R"({"ending": "99"})", std::nullopt, "metadata/pricing.json: rounding: ending goes with nice."},
        {R"({"ending": 98, "nice": true})", std::nullopt, "metadata/pricing.json: rounding: ending is 99 or 00."},
        {R"("closest")", std::nullopt, "metadata/pricing.json: rounding is an object: round, nice and ending."},
        // Numbers a double can't carry are judged by the same rules, never passed over.
        {R"({"nice": 2.50000000000000000001})",
         PriceLanding{std::nullopt, Decimal::parse("2.50000000000000000001"), std::nullopt}},
        {R"({"nice": 99999999999999999999})", std::nullopt,
         "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
        {R"({"nice": -9223372036854775809})", std::nullopt,
         "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
        {R"({"nice": 1e-400})", std::nullopt, "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
        {R"({"round": 99999999999999999999})", std::nullopt,
         "metadata/pricing.json: rounding: round is at-least, at-most or closest."},
        {R"({"round": -9223372036854775809})", std::nullopt,
         "metadata/pricing.json: rounding: round is at-least, at-most or closest."},
        {R"({"nice": true, "ending": 99.000000000000000000001})", std::nullopt,
         "metadata/pricing.json: rounding: ending is 99 or 00."},
        {R"({"nice": true, "ending": 18446744073709551616})", std::nullopt,
         "metadata/pricing.json: rounding: ending is 99 or 00."},
    };
    for (const auto& c : cases) {
        // Each rounding text is put under the rounding key of a file of its own.
        Repo repo(R"({"rounding": )" + c.rounding + "}");
        if (c.landing) {
            EXPECT_EQ(PricingFile::landing(repo.root()), c.landing) << c.rounding;
        } else {
            EXPECT_EQ(failure([&] { PricingFile::landing(repo.root()); }), c.message) << c.rounding;
        }
    }
    // A file with no rounding key gives nullopt rather than an empty landing.
    Repo none(R"({"app": {"se": 59}})");
    EXPECT_EQ(PricingFile::landing(none.root()), std::nullopt);
}

} // namespace morvu::PricingFileTests
