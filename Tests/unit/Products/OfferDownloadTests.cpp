/*
 * Tests OfferDownload: waiting polls a batch on the fake service until its codes are ready and
 * then downloads them, fetch downloads at once, and write puts the codes in a file and reports
 * them. The OfferWait fixture gives its tests one manual clock, fake service, temporary folder,
 * client and output, and its wait helper turns the outcome into an optional failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Products/OfferDownload.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"

namespace morvu::OfferDownloadTests {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;
using Pauses = std::vector<std::chrono::milliseconds>;

// Batch b1 of offer o1 under product pro of app 1; waiting polls it with GET and downloads it with
// POST to its /download path.
constexpr const char* batchPath = "/v1/apps/1/products/pro/offers/o1/codes/b1";
// The command the pending message tells the user to run later.
constexpr const char* later = "morvu offer-codes download pro --offer Summer --file codes.csv";
// The 409 body that, like a 5xx status, means the codes aren't ready yet.
constexpr const char* notReady = R"({"error":"codes_not_ready"})";

// Output whose json flag a test sets, choosing between the JSON report and the sentences for
// people.
struct Printed : Output {
    bool asJson = false;
    bool json() const override { return asJson; }
};

// Read in binary so the comparison is byte for byte, non-UTF-8 bytes included.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// On manual time, against the fake service: the test reads what the wait asked the clock for.
class OfferWait : public ::testing::Test {
protected:
    Clock::ManualTime clock;
    test::FakeService service;
    test::TempDir folder;
    Client client{std::string("t"), service.url()};
    Printed output;

    std::string file() const { return (folder.path() / "codes.csv").string(); }

    // The wait's failure, or nothing when it wrote the file.
    std::optional<CLIError> wait(const Client& from) {
        try {
            OfferDownload::waiting(from, batchPath, file(), false, later, output);
            return std::nullopt;
        } catch (const CLIError& failure) {
            return failure;
        }
    }
};

// Every GET answers not ready: 14 pauses of 1, 1, 2 and 3 minutes and then ten of 5, 57 minutes in
// all, each followed by one check, then the pending failure with nothing printed, no download and
// no file.
TEST_F(OfferWait, ChecksAfterEachGapAndEndsWithExitTenWhenTheHourIsOver) {
    service.on("GET", batchPath).json(409, notReady);
    testing::internal::CaptureStdout();
    const auto failure = wait(client);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::pending);
    EXPECT_EQ(failure->description(), std::string("Apple is still making them after an hour. Later: ") + later);
    // Checks at 1, 2, 4, 7, 12 … 57 minutes; waking at 62 would be past the hour.
    Pauses expected{1min, 1min, 2min, 3min};
    expected.insert(expected.end(), 10, 5min);
    EXPECT_EQ(clock.pauses(), expected);
    EXPECT_EQ(service.requests("GET", batchPath).size(), 14u);
    EXPECT_TRUE(service.requests("POST", std::string(batchPath) + "/download").empty());
    EXPECT_FALSE(std::filesystem::exists(file())) << "a failed wait writes nothing";
}

TEST_F(OfferWait, FiveHundredsAndCodesNotReadyAreNotYetThenTheBatchIsDownloaded) {
    // Two 5xx answers and one not-ready answer each cost a pause on the usual schedule before the
    // 200 leads to the download.
    service.on("GET", batchPath).status(503).then().json(409, notReady).then().status(500).then().json(200, "{}");
    const std::string csv = "Code,Expires\nAAA111,2026-12-31\nBBB222,2026-12-31\n";
    service.on("POST", std::string(batchPath) + "/download").body("text/csv", csv);
    output.asJson = true;
    testing::internal::CaptureStdout();
    const auto failure = wait(client);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(failure) << failure->description();
    EXPECT_EQ(clock.pauses(), (Pauses{1min, 1min, 2min, 3min}));
    EXPECT_EQ(read(file()), csv);
    // With JSON output the report gives the file and 2 codes, the header row not counted, and no
    // code itself is printed.
    EXPECT_EQ(Json::parse(out), Json::parse(R"({"codes":2,"file":")" + file() + R"("})"));
    EXPECT_EQ(out.find("AAA111"), std::string::npos);
}

TEST_F(OfferWait, AConnectionFailureIsTriedAgainAfterTenSecondsAtTheSameGap) {
    service.on("GET", batchPath).drop().then().json(409, notReady).then().json(200, "{}");
    service.on("POST", std::string(batchPath) + "/download").body("text/csv", "AAA111\n");
    testing::internal::CaptureStdout();
    const auto failure = wait(client);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(failure) << failure->description();
    // The drop costs a 10-second retry but no step of the schedule: the gap after the 409 is still
    // the one minute due second.
    EXPECT_EQ(clock.pauses(), (Pauses{1min, 10s, 1min}));
    EXPECT_EQ(service.requests("GET", batchPath).size(), 3u);
}

TEST_F(OfferWait, AServiceOutOfReachUntilTheHourIsOverRunsOutWithItsOwnMessage) {
    // Port 1 on the loopback address takes no connection, so each check fails to connect.
    const Client nowhere{std::string("t"), "http://127.0.0.1:1"};
    const auto failure = wait(nowhere);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::pending);
    EXPECT_EQ(failure->description(), "The time ran out with it still on its way. Run it again to keep waiting.");
    const auto pauses = clock.pauses();
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front(), 1min);
    std::chrono::milliseconds total{0};
    for (auto p : pauses) total += p;
    // The pauses add up to less than an hour, yet no more than 10 seconds short of it.
    EXPECT_LT(total, 1h) << "no pause ends past the hour";
    EXPECT_GE(total, 1h - 10s);
}

TEST_F(OfferWait, AnyOtherAnswerEndsTheWaitAtOnce) {
    // Each other answer, a 409 with another error, a body that isn't JSON, a 409 without an error
    // and a 403, ends the wait after the first pause with exactly the error Client::error makes of
    // it.
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {409, R"({"error":"conflict","message":"That batch was turned off."})"},
             {409, "not json"},
             {409, R"({"message":"no error"})"},
             {403, R"({"error":"forbidden"})"},
         }) {
        test::FakeService other;
        other.on("GET", batchPath).json(status, body);
        const Client to{std::string("t"), other.url()};
        // takePauses empties the record, as the check below relies on, so each answer sees only
        // its own pauses.
        clock.takePauses();
        const auto failure = wait(to);
        ASSERT_TRUE(failure) << body;
        EXPECT_EQ(failure->kind(), Client::error(status, body).kind()) << body;
        EXPECT_EQ(failure->description(), Client::error(status, body).description()) << body;
        EXPECT_EQ(clock.takePauses(), (Pauses{1min})) << body;
    }
}

// A 404 from the download is told as the batch not belonging to the offer, and no file is made.
TEST_F(OfferWait, ADownloadAnswered404IsNotTheOffersBatch) {
    service.on("POST", std::string(batchPath) + "/download").json(404, R"({"error":"not_found"})");
    try {
        OfferDownload::fetch(client, batchPath, file(), false, output);
        FAIL() << "a 404 fails";
    } catch (const CLIError& failure) {
        EXPECT_EQ(failure.kind(), Kind::notFound);
        EXPECT_EQ(failure.description(),
                  "That batch isn't the offer's: morvu offer-codes list shows each offer's batches.");
    }
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// A header, 25,000 codes and one non-UTF-8 line are written unchanged; only the codes are counted,
// shown with a thousands separator.
TEST(OfferFile, WritesTheBytesPrivatelyAndReportsTheCount) {
    test::TempDir folder;
    const auto path = (folder.path() / "codes.csv").string();
    std::string csv = "Code\n";
    for (int i = 0; i < 25000; ++i) csv += "CODE" + std::to_string(100000 + i) + ",2026-12-31\n";
    csv += "\xff\xfe not UTF-8\n";
    // With the umask at 0 the 0600 mode can only come from write itself; the old mask is put back
    // before any check can stop the test.
    const mode_t old = ::umask(0);
    Printed people;
    testing::internal::CaptureStdout();
    OfferDownload::write(csv, path, false, people);
    const std::string out = testing::internal::GetCapturedStdout();
    ::umask(old);
    EXPECT_EQ(read(path), csv) << "written byte for byte";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(out, "\u2713 Wrote 25,000 codes to " + path + ", readable only by you.\nKeep it like cash, and never commit it.\n");

    // Already there: refused, left untouched, nothing printed.
    testing::internal::CaptureStdout();
    try {
        OfferDownload::write("NEW111\n", path, false, people);
        ADD_FAILURE() << "an existing file is refused";
    } catch (const CLIError& failure) {
        EXPECT_EQ(failure.description(), path + " is already there, so it's left as it is. --force writes over it.");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(read(path), csv);

    Printed json;
    json.asJson = true;
    testing::internal::CaptureStdout();
    // With force the existing file is replaced, and the JSON report is printed indented by two
    // spaces.
    OfferDownload::write("ONE111\n", path, true, json);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\n  \"codes\": 1,\n  \"file\": \"" + path + "\"\n}\n");
    EXPECT_EQ(read(path), "ONE111\n");
}

} // namespace morvu::OfferDownloadTests
