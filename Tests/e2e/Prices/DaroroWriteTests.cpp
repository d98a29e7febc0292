/*
 * End-to-end tests of prices daroro --write, which stores the suggestion's percentages in
 * metadata/pricing.json in the git repository it runs in, and of the prices set commands it then
 * prints. Repo makes a fresh git repository with an optional pricing file, and printed splits a
 * printed command into words so a test can run it as shown. The tests check four things. The file
 * keeps the user's own entries and number spellings. The report goes to standard output for text
 * and to standard error for JSON and CSV. A file that is unreadable, malformed, behind an outside
 * link or in a read-only folder is left untouched. The printed commands send the expected
 * overrides in a PUT.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace morvu::PricesDaroroWriteTests {

using test::FakeService;
using test::TempDir;
using PricesDaroroWrite = test::ToolTest;

constexpr const char* daroroPath = "/v1/apps/1234567/daroro";
constexpr const char* productsPath = "/v1/apps/1234567/products";
constexpr const char* pricesPath = "/v1/apps/1234567/subscriptions/pro/prices";
// Relative to the repository root; runs that write set cwd to that root.
constexpr const char* pricing = "metadata/pricing.json";

// Daroro moves de to 80% of Apple's match and br to 65%, keeps us at it, and brings mx back to
// Apple's match, which only a set price does.
const std::string worked = R"({"product":"pro","products":[{"productId":"pro","name":"Pro"}],
    "settings":{"index":"worldbank","strength":0.8,"tolerance":0.15,"zones":true},
    "base":{"storefront":"us","currency":"USD","amount":9.99},
    "storefronts":[
      {"storefront":"de","currency":"EUR","price":9.99,"match":9.99,"target":7.99,"multiplier":0.8,"zone":"C","change":-0.2},
      {"storefront":"us","currency":"USD","price":9.99,"match":9.99,"multiplier":1.0,"zone":"B"},
      {"storefront":"br","currency":"BRL","price":20,"multiplier":0.65,"zone":"D","change":-0.35},
      {"storefront":"mx","currency":"MXN","price":100,"multiplier":1.0,"zone":"B","change":0.1}]})";

// The product list that prices set asks for: one auto-renewable product, pro.
const std::string subscription = R"({"products":[{"productId":"pro","kind":"autorenewable","name":"Pro"}],"groups":[]})";
// The answer to the prices PUT that the prices set runs below send.
const std::string preview = R"({"waits": false, "details": {"countries": 175, "currency": "USD"}})";

// A git repository, with a pricing file when given one.
struct Repo {
    // TempDir is the repository's root folder.
    TempDir dir;
    explicit Repo(const std::string& text = "") {
        // git init -q; a failure is reported but the test continues.
        auto made = test::Run{"init", "-q"}.program("git").cwd(dir.path()).go();
        EXPECT_EQ(made.exit, 0) << made.err;
        // Only a non-empty text creates the file and its metadata folder. Repo() leaves no
        // metadata folder, which one case below depends on.
        if (!text.empty()) dir.write(pricing, text);
    }
    const std::filesystem::path& path() const { return dir.path(); }
    // The pricing file's text, byte for byte.
    std::string file() const { return test::readFile(dir.path() / pricing); }
};

// The words of a command line the tool printed, without the leading "morvu".
std::vector<std::string> printed(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    // Splits on whitespace, so the words arrive at Run just as a shell would pass unquoted ones.
    for (std::string word; in >> word;) words.push_back(word);
    EXPECT_FALSE(words.empty());
    // Run supplies the program itself, so the leading word is dropped.
    if (!words.empty() && words.front() == "morvu") words.erase(words.begin());
    return words;
}

TEST_F(PricesDaroroWrite, WritesBeforePrintingKeepsTheUsersNumbersAndReportsAfter) {
    // app holds 4.990 and an integer too large for a double. pro holds the user's own br, a
    // percentage under SWE, and keep under eu. rounding says closest with nice.
    Repo repo(R"({"app": {"se": 4.990, "dk": 12345678901234567890123},
                  "pro": {"br": 4.99, "SWE": "-5%", "eu": "keep"},
                  "rounding": {"round": "closest", "nice": true}})");
    FakeService service;
    service.on("GET", daroroPath).json(200, worked);
    auto result = Run{"prices", "daroro", "pro", "--app", "1234567", "--write", "--round", "at-most"}
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // The request lands as prices set will: the option over the file's rounding.
    EXPECT_EQ(service.requests("GET", daroroPath).at(0).rawQuery, "product=pro&round=at-most&nice=0.05");

    const std::string text = repo.file();
    // These spellings are found verbatim, so the user's text survives the write and is not
    // reformatted.
    for (const char* kept : {"\"se\": 4.990", "\"dk\": 12345678901234567890123", "\"SWE\": \"-5%\"", "\"eu\": \"keep\""})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
    const Json file = Json::parse(text);
    // Only storefronts whose multiplier differs from 1 are written, as multiplier − 1: de 0.8
    // gives -20% and br 0.65 gives -35%. us and mx, both at 1.0, are left out. br's 4.99 is
    // replaced, and SWE and eu stay.
    EXPECT_EQ(file["pro"], Json::parse(R"({"SWE": "-5%", "br": "-35%", "de": "-20%", "eu": "keep"})"));
    EXPECT_EQ(file["daroro"]["pro"]["countries"], Json::parse(R"({"br": "-35%", "de": "-20%"})"));
    EXPECT_EQ(file["daroro"]["pro"]["index"], "worldbank");
    // Only what the command line said of landing is stored.
    EXPECT_EQ(file["rounding"], Json::parse(R"({"round": "at-most"})"));

    // Two storefronts means de and br. The warning names the user's own value that was replaced.
    const std::string report = "\n\n\u2713 Wrote 2 storefronts to metadata/pricing.json, under pro.\n"
                               "! Wrote over your own BR (4.99), as Daroro sets it.\n";
    EXPECT_NE(result.out.find(report), std::string::npos) << result.out;
    // The write already happened, so no printed command asks for --write again.
    EXPECT_EQ(result.out.find("--write"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("Next: morvu prices set --product pro\n")) << result.out;
    EXPECT_EQ(result.err, "");

    // Both commands the report prints run as written, in the repository it wrote: the one that
    // brings MX back to Apple's match, and the next step.
    const std::string toMatch = "\u00B7 MX goes back to Apple's match only once a price is set:\n"
                                "  morvu prices set --product pro 9.99\n";
    EXPECT_NE(result.out.find(toMatch), std::string::npos) << result.out;
    // Routes for prices set are added so that both printed commands can run in this repository.
    service.on("GET", productsPath).json(200, subscription);
    service.on("PUT", pricesPath).json(200, preview);
    for (const std::string command : {"morvu prices set --product pro 9.99", "morvu prices set --product pro"}) {
        auto words = printed(command);
        words.insert(words.end(), {"--app", "1234567", "--yes", "--dry-run"});
        auto ran = Run(words).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(ran.exit, 0) << command << "\n" << ran.err;
    }
    const auto sent = service.requests("PUT", pricesPath);
    ASSERT_FALSE(sent.empty());
    // The PUT from the last command. The file's percentages become overrides in ASCII key order
    // (SWE before br). Each override takes round at-most from the file's stored rounding, and eu
    // becomes keep.
    EXPECT_EQ(sent.back().json()["overrides"],
              Json::parse(R"([{"country":"SWE","percent":-5,"round":"at-most"},{"country":"br","percent":-35,"round":"at-most"},
                              {"country":"de","percent":-20,"round":"at-most"},{"country":"eu","keep":true}])"))
        << sent.back().body;
}

TEST_F(PricesDaroroWrite, InJsonTheAnswerIsAloneOnStandardOutputAndTheReportPlainOnStandardError) {
    Repo repo;
    FakeService service;
    service.on("GET", daroroPath).json(200, worked);
    auto result =
        Run{"prices", "daroro", "pro", "--app", "1234567", "--write", "--json"}.service(service).token("t").cwd(repo.path()).go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // Standard output must parse as one JSON document.
    const Json printed = Json::parse(result.out);
    // After a write only the apply step remains.
    EXPECT_EQ(printed["next"], Json::parse(R"({"apply": "morvu prices set --product pro --app 1234567"})"));
    EXPECT_TRUE(result.err.starts_with("\u2713 Wrote 2 storefronts to metadata/pricing.json, under pro.\n")) << result.err;
    // The report on standard error has no escape sequences.
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    EXPECT_NE(result.err.find("Next: morvu prices set --product pro\n"), std::string::npos) << result.err;
    // No rounding option was given, so no rounding section is stored.
    EXPECT_FALSE(Json::parse(repo.file()).contains("rounding"));

    // Rows too keep standard output for the table alone.
    auto rows = Run{"prices", "daroro", "pro", "--app", "1234567", "--write", "--output", "csv"}
                    .service(service)
                    .token("t")
                    .cwd(repo.path())
                    .go();
    ASSERT_EQ(rows.exit, 0) << rows.err;
    EXPECT_TRUE(rows.out.starts_with("Storefront,Currency,")) << rows.out;
    EXPECT_EQ(rows.out.find("Wrote"), std::string::npos);
    EXPECT_TRUE(rows.err.starts_with("\u2713 Wrote 2 storefronts")) << rows.err;
}

TEST_F(PricesDaroroWrite, AFileItCannotReadOrWriteIsLeftWholeAndNothingIsPrinted) {
    FakeService service;
    service.on("GET", daroroPath).json(200, worked);
    auto write = [&](const Repo& repo) {
        return Run{"prices", "daroro", "pro", "--app", "1234567", "--write"}.service(service).token("t").cwd(repo.path()).go();
    };
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        // Read for its rounding before anything is asked.
        {"[1, 2.50]", "metadata/pricing.json isn't a JSON object of product IDs."},
        {R"({"pro": "-10%", "app": {"se": 4.990}})", "metadata/pricing.json: pro is an object of countries and their prices."},
        {R"({"daroro": [], "app": {"se": 4.990}})",
         "metadata/pricing.json: parity is an object of products and how Daroro made their prices."},
    };
    for (const auto& c : cases) {
        Repo repo(c.text);
        auto result = write(repo);
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(repo.file(), c.text);
    }
    {
        // A link leading out of the repository is neither read nor written through.
        TempDir outside;
        outside.write("pricing.json", "{}");
        Repo repo;
        std::filesystem::create_directories(repo.path() / "metadata");
        // metadata/pricing.json is a symbolic link to a file in another temporary folder.
        std::filesystem::create_symlink(outside.path() / "pricing.json", repo.path() / pricing);
        auto result = write(repo);
        EXPECT_EQ(result.exit, 1);
        EXPECT_NE(result.err.find("metadata/pricing.json leads out of the repository, so it isn't read."),
                  std::string::npos)
            << result.err;
        // The outside file keeps its "{}".
        EXPECT_EQ(test::readFile(outside.path() / "pricing.json"), "{}");
    }
    {
        // A suggestion without percentages writes nothing.
        Repo repo;
        FakeService unworked;
        // null storefronts give no percentages, so there is nothing to write.
        unworked.on("GET", daroroPath).json(200, R"({"product":"pro","storefronts":null})");
        auto result = Run{"prices", "daroro", "pro", "--app", "1234567", "--write"}
                          .service(unworked)
                          .token("t")
                          .cwd(repo.path())
                          .go();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        // Not even the metadata folder is created.
        EXPECT_FALSE(std::filesystem::exists(repo.path() / "metadata"));
    }
}

TEST_F(PricesDaroroWrite, AReadOnlyFolderLeavesTheOldFileWhole) {
    // Root ignores the folder's permission bits, so the check would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder doesn't stop root";
    FakeService service;
    service.on("GET", daroroPath).json(200, worked);
    Repo repo(R"({"pro": {"se": 4.990}})");
    // The file itself stays writable; only its folder is read-only.
    ASSERT_EQ(::chmod((repo.path() / "metadata").c_str(), 0555), 0);
    auto result =
        Run{"prices", "daroro", "pro", "--app", "1234567", "--write"}.service(service).token("t").cwd(repo.path()).go();
    ::chmod((repo.path() / "metadata").c_str(), 0755);
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("pricing.json"), std::string::npos) << result.err;
    // The old text stays byte for byte.
    EXPECT_EQ(repo.file(), R"({"pro": {"se": 4.990}})");
}

TEST_F(PricesDaroroWrite, TheSuggestedWriteAndApplyCommandsRunAsWritten) {
    Repo repo;
    FakeService service;
    service.on("GET", daroroPath).json(200, worked);
    service.on("GET", productsPath).json(200, subscription);
    service.on("PUT", pricesPath).json(200, preview);
    // --strength 80 and --nice must come back in both next commands.
    auto shown = Run{"prices", "daroro", "pro", "--app", "1234567", "--json", "--strength", "80", "--nice"}
                     .service(service)
                     .token("t")
                     .cwd(repo.path())
                     .go();
    ASSERT_EQ(shown.exit, 0) << shown.err;
    const Json next = Json::parse(shown.out)["next"];
    ASSERT_TRUE(next.contains("write") && next.contains("apply")) << shown.out;

    // The write command runs as printed. It stores only what it was given about landing, which is
    // nice: true.
    auto written = Run(printed(next["write"])).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(written.exit, 0) << next["write"] << "\n" << written.err;
    EXPECT_EQ(Json::parse(repo.file())["rounding"], Json::parse(R"({"nice": true})"));

    auto words = printed(next["apply"]);
    // --yes is appended so the run does not stop to ask.
    words.push_back("--yes");
    auto applied = Run(words).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(applied.exit, 0) << next["apply"] << "\n" << applied.err;
    const auto asked = service.requests("GET", daroroPath);
    // The apply command carries strength on its line. nice=0.05 comes from the rounding the write
    // stored.
    EXPECT_EQ(asked.back().rawQuery, "product=pro&strength=0.8&nice=0.05");
    const auto sent = service.requests("PUT", pricesPath);
    // Exactly one PUT, from apply; neither the JSON run nor the write sent one.
    ASSERT_EQ(sent.size(), 1u);
    // Each written percentage goes out with nice 5, taken from the stored rounding.
    EXPECT_EQ(sent[0].json()["overrides"],
              Json::parse(R"([{"country":"br","percent":-35,"nice":5},{"country":"de","percent":-20,"nice":5}])"))
        << sent[0].body;
}

} // namespace morvu::PricesDaroroWriteTests
