/*
 * End-to-end tests of offer-codes download and generate, which save a batch of one-time codes to a
 * file. Both resolve --offer from the offer list, pick or make a batch, and write its CSV to
 * --file, which ends at mode 0600 under each umask tried. A name already taken, even by a link or
 * a folder, is refused before sign-in or any request unless --force is given. generate asks for a
 * batch; with --wait it polls, logging its pauses through PauseLog, until the codes are ready or
 * an hour has gone, then downloads. No code is echoed to the terminal, and JSON output holds only
 * the count and path, or the service's answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pasted.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::OfferCodesFileTests {

using test::FakeService;
using test::PauseLog;
using test::TempDir;
using namespace std::chrono_literals;
using OfferCodesFile = test::ToolTest;

constexpr const char* offersPath = "/v1/apps/1234567/products/pro.monthly/offers";
// o1 is Summer Sale, the offer most tests resolve to.
const std::string offerPath = std::string(offersPath) + "/o1";

// Each of o1's other batches differs by one trait: old is older, sand is sandbox, custom has its
// own code and off is not on. That leaves live as the newest plain active batch and the default
// download. o9 has no name and only a custom code.
const std::string offers = R"({"offers":[{"offerId":"o1","name":"Summer Sale","active":true,"eligibilities":["new"],"codes":[
  {"id":"old","active":true,"created":"2026-01-01T00:00:00Z"},
  {"id":"live","active":true,"created":"2026-02-01T00:00:00Z"},
  {"id":"sand","active":true,"sandbox":true,"created":"2026-09-01T00:00:00Z"},
  {"id":"custom","code":"LAUNCH50","active":true,"created":"2026-10-01T00:00:00Z"},
  {"id":"off","created":"2026-11-01T00:00:00Z"}]},
  {"offerId":"o9","active":true,"eligibilities":[],"codes":[{"id":"c9","code":"X1","active":true}]}]})";

// 500 codes under a header, as Apple writes them.
std::string codesCsv(int n) {
    // n rows numbered up from C0DE100000, so every code is distinct, under the header line.
    std::string csv = "Code,Expiration Date\n";
    for (int i = 0; i < n; ++i) csv += "C0DE" + std::to_string(100000 + i) + ",2026-12-31\n";
    return csv;
}

TEST_F(OfferCodesFile, DownloadWritesTheNewestLiveBatchToAPrivateFile) {
    TempDir dir;
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    const std::string csv = codesCsv(500);
    service.on("POST", offerPath + "/codes/live/download").body("text/csv", csv);
    // The file is removed each round so its name is free; under umasks 000, 077 and 022 alike it
    // must end 0600.
    for (mode_t mask : {mode_t{000}, mode_t{077}, mode_t{022}}) {
        test::ScopedUmask umask(mask);
        std::filesystem::remove(dir.path() / "codes.csv");
        auto run = Run{"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "summer sale", "--file",
                       "codes.csv"}
                       .service(service)
                       .token("t")
                       .cwd(dir.path())
                       .go();
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out, "\u2713 Wrote 500 codes to codes.csv, readable only by you.\n"
                           "Keep it like cash, and never commit it.\n");
        // No code reaches standard error.
        EXPECT_EQ(run.err.find("C0DE"), std::string::npos);
        EXPECT_EQ(test::readFile(dir.path() / "codes.csv"), csv);
        EXPECT_EQ(test::fileMode(dir.path() / "codes.csv"), 0600u) << "umask " << mask;
    }

    // JSON: only the count and the path; a --batch named is used as typed.
    service.on("POST", offerPath + "/codes/sand/download").body("text/csv", codesCsv(1));
    // sand is a sandbox batch and never the default, but a --batch named on the line is used as
    // typed.
    auto json = Run{"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "o1", "--batch", "sand",
                    "--file", "sandbox.csv", "--json"}
                    .service(service)
                    .token("t")
                    .cwd(dir.path())
                    .go();
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(json.out, "{\n  \"codes\": 1,\n  \"file\": \"sandbox.csv\"\n}\n");
    // python3's json.tool must also accept the output, a second parser confirming it is valid
    // JSON.
    auto tool = test::Run{"-m", "json.tool"}.program("python3").input(json.out).go();
    EXPECT_EQ(tool.exit, 0) << tool.err;
}

TEST_F(OfferCodesFile, DownloadRefusesWhatItCantDownload) {
    TempDir dir;
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    // A 404 for the batch means it isn't this offer's: exit 7, and no file is created.
    service.on("POST", offerPath + "/codes/other/download").json(404, R"({"error":"not_found"})");
    auto notOurs = Run{"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "o1", "--batch",
                       "other", "--file", "codes.csv"}
                       .service(service)
                       .token("t")
                       .cwd(dir.path())
                       .go();
    EXPECT_EQ(notOurs.exit, 7);
    EXPECT_EQ(notOurs.err, "That batch isn't the offer's: morvu offer-codes list shows each offer's batches.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "codes.csv"));

    // o9's only code is a custom one, so it has no batch to download.
    auto noBatch = Run{"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "o9", "--file",
                       "codes.csv"}
                       .service(service)
                       .token("t")
                       .cwd(dir.path())
                       .go();
    EXPECT_EQ(noBatch.exit, 7);
    EXPECT_EQ(noBatch.err, "o9 has no batch of one-time use codes on: morvu offer-codes generate makes one.\n");

    // Without --file the download is a usage error, exit 2, even without a token.
    auto noFile = Run{"offer-codes", "download", "pro.monthly", "--app", "1", "--offer", "o1"}.service(service).go();
    EXPECT_EQ(noFile.exit, 2);
}

TEST_F(OfferCodesFile, ATakenPathIsRefusedBeforeSignInAndNothingIsWrittenThrough) {
    TempDir dir;
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    service.on("POST", offerPath + "/codes/live/download").body("text/csv", codesCsv(2));
    dir.write("kept.csv", "MINE\n");
    dir.write("target.txt", "TARGET\n");
    // Four taken names: a plain file, a link to a file, a link to nothing, and a folder.
    std::filesystem::create_symlink("target.txt", dir.path() / "link.csv");
    std::filesystem::create_symlink("gone.txt", dir.path() / "dangling.csv");
    std::filesystem::create_directory(dir.path() / "folder.csv");
    auto download = [&](const std::string& file, std::vector<std::string> more = {}) {
        std::vector<std::string> line{"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "o1",
                                      "--file", file};
        line.insert(line.end(), more.begin(), more.end());
        return Run(line).service(service).token("t").cwd(dir.path()).go();
    };

    // Signed out, and still refused first: nothing is asked of the service.
    auto signedOut = Run{"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "o1", "--file",
                         "kept.csv"}
                         .service(service)
                         .cwd(dir.path())
                         .go();
    EXPECT_EQ(signedOut.exit, 1);
    EXPECT_EQ(signedOut.err, "kept.csv is already there, so it's left as it is. --force writes over it.\n");
    for (const char* taken : {"kept.csv", "link.csv", "folder.csv"}) {
        auto run = download(taken);
        EXPECT_EQ(run.exit, 1) << taken;
        EXPECT_EQ(run.err, std::string(taken) + " is already there, so it's left as it is. --force writes over it.\n");
    }
    EXPECT_TRUE(service.requests().empty());

    // A dangling link is a name already taken too: refused before anything is asked of the
    // service, and never written through.
    auto dangling = download("dangling.csv");
    EXPECT_EQ(dangling.exit, 1);
    EXPECT_EQ(dangling.err, "dangling.csv is already there, so it's left as it is. --force writes over it.\n");
    EXPECT_TRUE(service.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.txt"));

    // A missing folder.
    auto missing = download("nowhere/codes.csv");
    EXPECT_EQ(missing.exit, 1);
    // A missing parent folder fails with exit 1 and the system's error text.
    EXPECT_EQ(missing.err, "Couldn't write nowhere/codes.csv: No such file or directory.\n");

    // With --force a link is replaced, never followed, and the file ends private.
    test::ScopedUmask open(000);
    auto forced = download("link.csv", {"--force"});
    EXPECT_EQ(forced.exit, 0) << forced.err;
    // target.txt keeps its text and link.csv becomes a plain file: the link was replaced, not
    // written through.
    EXPECT_EQ(test::readFile(dir.path() / "target.txt"), "TARGET\n");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "link.csv"));
    EXPECT_EQ(test::fileMode(dir.path() / "link.csv"), 0600u);
    // kept.csv is made 0644 first; written over, it still ends 0600, so the old mode is not kept.
    std::filesystem::permissions(dir.path() / "kept.csv", std::filesystem::perms(0644));
    auto overKept = download("kept.csv", {"--force"});
    EXPECT_EQ(overKept.exit, 0) << overKept.err;
    EXPECT_EQ(test::readFile(dir.path() / "kept.csv"), codesCsv(2));
    EXPECT_EQ(test::fileMode(dir.path() / "kept.csv"), 0600u);
    // The folder holds exactly the five entries from before, so no temporary file from the writes
    // remains.
    EXPECT_EQ(test::entryNames(dir.path()),
              (std::vector<std::string>{"dangling.csv", "folder.csv", "kept.csv", "link.csv", "target.txt"}))
        << "nothing half-written left behind";
}

TEST_F(OfferCodesFile, GenerateWaitsOnTheClockThenWritesTheBatchAndPrintsOnlyTheReport) {
    TempDir dir;
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    service.on("POST", offerPath + "/codes").json(200, R"({"result":{"id":"b7"}})");
    // The batch status answers 409, then 503, then 200; the wait must ride out both the not-ready
    // answer and the unavailable one.
    service.on("GET", offerPath + "/codes/b7")
        .json(409, R"({"error":"codes_not_ready"})")
        .then()
        .status(503)
        .then()
        .json(200, "{}");
    const std::string csv = codesCsv(500);
    service.on("POST", offerPath + "/codes/b7/download").body("text/csv", csv);
    PauseLog pauses;
    auto run = Run{"offer-codes", "generate", "pro.monthly", "--app", "1234567", "--offer", "Summer Sale", "--count",
                   "500", "--wait", "--file", "codes.csv", "--json"}
                   .service(service)
                   .token("t")
                   .cwd(dir.path())
                   .env(pauses.variable(), pauses.file())
                   .go();
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "{\n  \"codes\": 500,\n  \"file\": \"codes.csv\"\n}\n");
    EXPECT_NE(run.err.find("\u2713 Asked Apple for 500 codes for Summer Sale."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Waiting for Apple to make the codes, up to an hour\u2026"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("C0DE"), std::string::npos);
    // Three pauses for three polls: 1 minute, 1 minute, then 2.
    EXPECT_EQ(pauses.taken(), (std::vector<std::chrono::milliseconds>{1min, 1min, 2min}));
    // Only the count is sent to make the batch.
    EXPECT_EQ(service.requests("POST", offerPath + "/codes").at(0).json(), Json::parse(R"({"count":500})"));
    EXPECT_EQ(test::readFile(dir.path() / "codes.csv"), csv);
    EXPECT_EQ(test::fileMode(dir.path() / "codes.csv"), 0600u);
}

TEST_F(OfferCodesFile, GenerateGivesUpAfterTheHourWithTheCommandForLater) {
    TempDir dir;
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    service.on("POST", offerPath + "/codes").json(200, R"({"result":{"id":"b7"}})");
    // The batch never becomes ready.
    service.on("GET", offerPath + "/codes/b7").json(409, R"({"error":"codes_not_ready"})");
    PauseLog pauses;
    auto run = Run{"offer-codes", "generate", "pro.monthly", "--app", "1234567", "--offer", "o1", "--count", "500",
                   "--sandbox", "--wait", "--file", "codes.csv"}
                   .service(service)
                   .token("t")
                   .cwd(dir.path())
                   .env(pauses.variable(), pauses.file())
                   .go();
    // Exit 10 on giving up, with the download command to run later; the ask line names the
    // sandbox.
    EXPECT_EQ(run.exit, 10);
    EXPECT_EQ(run.out, "\u2713 Asked Apple for 500 codes for Summer Sale in the sandbox.\n");
    EXPECT_NE(run.err.find("Apple is still making them after an hour. Later: morvu offer-codes download pro.monthly "
                           "--offer 'Summer Sale' --file codes.csv"),
              std::string::npos)
        << run.err;
    // 14 polls before the hour is up, the first wait being 1 minute, and no file is written.
    EXPECT_EQ(service.requests("GET", offerPath + "/codes/b7").size(), 14u);
    EXPECT_EQ(pauses.taken().front(), 1min);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "codes.csv"));
}

TEST_F(OfferCodesFile, GenerateWithoutWaitingHintsAtTheDownloadAndACustomCodeIsMadeAtOnce) {
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    service.on("POST", offerPath + "/codes").json(200, R"({"result":{"id":"b7"}})");
    service.on("POST", std::string(offersPath) + "/o9/custom").json(200, R"({"result":{"id":"c2"}})");
    auto batch = Run{"offer-codes", "generate", "pro.monthly", "--app", "1234567", "--offer", "o1", "--count", "500",
                     "--json"}
                     .service(service)
                     .token("t")
                     .go();
    ASSERT_EQ(batch.exit, 0) << batch.err;
    // Without --wait the JSON is the service's answer, and the download hint goes to standard
    // error, wrapped with a backslash.
    EXPECT_EQ(Json::parse(batch.out), Json::parse(R"({"result":{"id":"b7"}})"));
    EXPECT_NE(batch.err.find("Apple makes them over a while, up to an hour.\n"
                             "Next: morvu offer-codes download pro.monthly --offer 'Summer Sale' \\\n"
                             "        --file codes.csv\n"),
              std::string::npos)
        << batch.err;

    auto custom = Run{"offer-codes", "generate", "pro.monthly", "--app", "1234567", "--offer", "o9", "--count", "1",
                      "--code", "LAUNCH50", "--expires", "2031-01-31"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(custom.exit, 0) << custom.err;
    // A custom code is made at once with no batch to wait on, and the unnamed o9 is named by its
    // ID.
    EXPECT_EQ(custom.out, "\u2713 Made LAUNCH50 for o9, redeemable 1 time.\nApple can take up to an hour to make it work.\n");
    EXPECT_EQ(service.requests("POST", std::string(offersPath) + "/o9/custom").at(0).json(),
              Json::parse(R"({"code":"LAUNCH50","count":1,"expires":"2031-01-31"})"));

    // A taken file is refused before anything else, even with --dry-run.
    TempDir dir;
    dir.write("codes.csv", "MINE\n");
    // The request count before the dry run, to show that it sends nothing.
    const auto before = service.requests().size();
    auto dry = Run{"offer-codes", "generate", "pro.monthly", "--app", "1234567", "--offer", "o1", "--count", "500",
                   "--wait", "--file", "codes.csv", "--dry-run"}
                   .service(service)
                   .cwd(dir.path())
                   .go();
    // The taken file is refused first, even on a dry run and without a token.
    EXPECT_EQ(dry.exit, 1);
    EXPECT_EQ(dry.err, "codes.csv is already there, so it's left as it is. --force writes over it.\n");
    EXPECT_EQ(service.requests().size(), before);

    // Each is refused with exit 2 and no request: a custom code in the sandbox, --wait without
    // --file, --file without --wait, and a bad code with a bad date.
    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
             {"--code", "LAUNCH50", "--sandbox"},
             {"--wait"},
             {"--file", "x.csv"},
             {"--code", "BAD-1", "--expires", "2026-13-01"},
         }) {
        std::vector<std::string> line{"offer-codes", "generate", "pro.monthly", "--app", "1", "--offer", "o1", "--count", "5"};
        line.insert(line.end(), refused.begin(), refused.end());
        auto run = Run(line).service(service).go();
        EXPECT_EQ(run.exit, 2) << ::testing::PrintToString(refused);
    }
    EXPECT_EQ(service.requests().size(), before);
}

// The hint names the offer the codes were made for by its ID when its name can't name it: an
// empty name ('' names every unnamed offer), or one holding a NUL, where a shell ends the word
// and so names another offer. Pasted as printed, the hint downloads that offer's batch.
TEST_F(OfferCodesFile, TheDownloadHintNamesAnOfferByItsIdWhenItsNameCantNameIt) {
    // other is o1's name and made is o2's, the offer the codes are made for.
    struct Case {
        const char* why;
        std::string other, made; // the names of o1 and o2, as JSON
    };
    // With both names empty, '' would match both offers; with a NUL, a shell would cut o2's name
    // to N, which is o1's name.
    for (const auto& c : std::vector<Case>{
             {"empty names", "", ""},
             {"a NUL", "N", R"(N\u0000ul)"},
         }) {
        TempDir dir;
        FakeService service;
        service.on("GET", offersPath)
            .json(200, R"({"offers":[{"offerId":"o1","name":")" + c.other +
                           R"(","active":true,"eligibilities":[],"codes":[]},
                       {"offerId":"o2","name":")" + c.made + R"(","active":true,"eligibilities":[],"codes":[
                         {"id":"b7","active":true,"created":"2026-02-01T00:00:00Z"}]}]})");
        const std::string o2 = std::string(offersPath) + "/o2";
        service.on("POST", o2 + "/codes").json(200, R"({"result":{"id":"b7"}})");
        auto made = Run{"offer-codes", "generate", "pro.monthly", "--app", "1234567", "--offer", "o2", "--count", "500"}
                        .service(service)
                        .token("t")
                        .go();
        ASSERT_EQ(made.exit, 0) << c.why << ": " << made.err;
        // In both cases the hint names o2 by its ID.
        const std::string hint = "Next: morvu offer-codes download pro.monthly --offer o2 --file codes.csv";
        EXPECT_NE(made.out.find("\n" + hint + "\n"), std::string::npos) << c.why << "\n" << made.out;

        // The hint's words as a shell would take them, plus --app; running them must download o2's
        // batch b7 into codes.csv.
        auto words = test::pasted(hint.substr(std::string("Next: ").size()));
        words.insert(words.end(), {"--app", "1234567"});
        service.on("POST", o2 + "/codes/b7/download").body("text/csv", codesCsv(500));
        auto download = Run(words).service(service).token("t").cwd(dir.path()).go();
        EXPECT_EQ(download.exit, 0) << c.why << ": " << download.err;
        EXPECT_EQ(test::readFile(dir.path() / "codes.csv"), codesCsv(500)) << c.why;
    }
}

} // namespace morvu::OfferCodesFileTests
