// morvu kit flags check in Swift source trees made here, FIFO and links among them: exit 1 when
// the code reads a flag morvu lacks, in text, JSON and CSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace FlagsCheckTests {
namespace {

namespace fs = std::filesystem;

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

using FlagsCheck = morvu::test::ToolTest;

// The flag list each check fetches from the service.
constexpr const char* flagsPath = "/v1/apps/123456/flags";

// Builds the service's flag list, each key a bool served true; only the keys matter to the check.
std::string service(std::initializer_list<const char*> keys) {
    Json flags = Json::array();
    for (const char* key : keys) flags.push_back(Json{{"key", key}, {"type", "bool"}, {"serve", {{"value", true}}}});
    return Json{{"flags", flags}}.dump();
}

// A repository whose code reads a (twice) and c; beside it, outside, a folder that reads
// "outside", reached from inside only through a link that the check must not follow; and a FIFO
// named like a source, which it must not wait on.
struct Repository {
    // dir owns the tree. root and outside are canonical, so they compare equal to the paths the
    // tool prints.
    TempDir dir;
    fs::path root, outside;

    Repository() {
        root = fs::canonical(dir.path()) / "repo";
        outside = fs::canonical(dir.path()) / "outside";
        // The .git folder marks root as the repository the check scans from.
        fs::create_directories(root / ".git");
        dir.write("repo/Sources/App/Main.swift", "import MorvuKit\n\nlet a = MorvuFlags.isOn(\"a\")\n");
        dir.write("repo/Sources/App/Checkout.swift", "import MorvuKit\n\nfunc pay() {\n  if MorvuFlags.isOn(\"c\") {}\n"
                                                     "  let again = MorvuFlags.isOn(\"a\")\n}\n");
        // The expected reports never name pods, so the Pods folder is left out of the scan.
        dir.write("repo/Sources/Pods/X.swift", "let p = MorvuFlags.isOn(\"pods\")\n");
        dir.write("outside/Far.swift", "let f = MorvuFlags.isOn(\"outside\")\n");
        fs::create_directory_symlink(outside, root / "Sources/Elsewhere");
        // Opening a FIFO for reading blocks until a writer appears, so a check that opened
        // Pipe.swift would hang the test.
        EXPECT_EQ(::mkfifo((root / "Sources/App/Pipe.swift").c_str(), 0600), 0);
    }
};

// The hint for the one missing flag, c.
const std::string hint = "Next: morvu kit flags create c, with --type for text, a number or JSON.\n";

} // namespace

TEST_F(FlagsCheck, AFlagTheServiceLacksFailsWithTheReport) {
    Repository repo;
    FakeService service;
    service.on("GET", flagsPath).json(200, ::FlagsCheckTests::service({"a", "b"}));
    // Started in Sources/App, the check still covers the whole repository and prints paths from
    // its root.
    auto text = Run{"kit", "flags", "check", "--app", "123456"}.service(service).token("t").cwd(repo.root / "Sources/App").go();
    EXPECT_EQ(text.exit, 1);
    // Two flags are read, a and c. c is missing at the line that reads it, and b is in morvu but
    // unread. The summary goes to stderr, and the exit is 1.
    EXPECT_EQ(text.out, "The code reads 2 flags; morvu has 2.\n\n"
                        "\u2717 c is read in Sources/App/Checkout.swift:4 but isn't in morvu.\n"
                        "\u00B7 b is in morvu but never read in this code.\n" + hint)
        << "the whole repository, from the folder holding .git, without following the link out";
    EXPECT_EQ(text.err, "\u2717 1 flag to make.\n");
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].rawQuery, "");

    auto json = Run{"kit", "flags", "check", "--app", "123456", "--json"}.service(service).token("t").cwd(repo.root).go();
    EXPECT_EQ(json.exit, 1);
    // JSON keys are alphabetical: missing, reads and unread at the top, file, key and line within
    // each entry.
    EXPECT_EQ(json.out, "{\n  \"missing\": [\n    {\n      \"file\": \"Sources/App/Checkout.swift\",\n      \"key\": \"c\",\n"
                        "      \"line\": 4\n    }\n  ],\n  \"reads\": 2,\n  \"unread\": [\n    \"b\"\n  ]\n}\n");
    EXPECT_EQ(json.err, "\u2717 1 flag to make.\n");

    auto csv = Run{"kit", "flags", "check", "--app", "123456", "--output", "csv"}.service(service).token("t").cwd(repo.root).go();
    EXPECT_EQ(csv.exit, 1);
    // CSV leaves File and Line empty for an unread flag.
    EXPECT_EQ(csv.out, "Key,State,File,Line\nc,missing,Sources/App/Checkout.swift,4\nb,unread,,\n");
}

TEST_F(FlagsCheck, APathNamesTheFolderAndFilesAreRelativeToIt) {
    Repository repo;
    FakeService service;
    service.on("GET", flagsPath).json(200, ::FlagsCheckTests::service({"a"}));
    // --path is taken from the working folder, and files are listed relative to it: Checkout.swift
    // rather than Sources/App/Checkout.swift.
    auto result = Run{"kit", "flags", "check", "--path", "Sources/App", "--app", "123456", "--output", "md"}
                      .service(service)
                      .token("t")
                      .cwd(repo.root)
                      .go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_NE(result.out.find("| c | missing | Checkout.swift | 4 |"), std::string::npos) << result.out;

    // An absolute --path outside the repository is scanned directly, so the folder the link points
    // to is read when named.
    auto outside = Run{"kit", "flags", "check", "--path", repo.outside.string(), "--app", "123456"}
                       .service(service)
                       .token("t")
                       .cwd(repo.root)
                       .go();
    EXPECT_EQ(outside.exit, 1);
    EXPECT_NE(outside.out.find("\u2717 outside is read in Far.swift:1 but isn't in morvu.\n"), std::string::npos);
}

TEST_F(FlagsCheck, EverythingPresentPasses) {
    Repository repo;
    FakeService service;
    // c and a are both in morvu and pods is not counted, so the run passes with exit 0 and nothing
    // on stderr.
    service.on("GET", flagsPath).json(200, ::FlagsCheckTests::service({"c", "a"}));
    auto result = Run{"kit", "flags", "check", "--app", "123456"}.service(service).token("t").cwd(repo.root).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "The code reads 2 flags; morvu has 2.\n\n\u2713 Every flag the code reads is in morvu.\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(FlagsCheck, CodeThatReadsNoFlags) {
    TempDir dir;
    // Outside any repository the check reads the working folder, and the opening line names it.
    const fs::path folder = fs::canonical(dir.path());
    dir.write("Plain.swift", "let x = 1\n");
    FakeService service;
    service.on("GET", flagsPath).json(200, ::FlagsCheckTests::service({"b", "a"}));
    auto result = Run{"kit", "flags", "check", "--app", "123456"}.service(service).token("t").cwd(folder).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Unread flags are listed sorted, a before b, though the service sent b first.
    EXPECT_EQ(result.out, "The code under " + folder.string() +
                              " reads no flags through MorvuFlags.\n\n"
                              "\u00B7 a is in morvu but never read in this code.\n"
                              "\u00B7 b is in morvu but never read in this code.\n")
        << "outside any repository the current folder is read";

    // With nothing read and nothing in morvu, JSON still holds empty arrays and reads 0, and the
    // exit is 0.
    FakeService empty;
    empty.on("GET", flagsPath).json(200, R"({"flags":[]})");
    auto json = Run{"kit", "flags", "check", "--app", "123456", "--json"}.service(empty).token("t").cwd(folder).go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(json.out, "{\n  \"missing\": [],\n  \"reads\": 0,\n  \"unread\": []\n}\n");
}

TEST_F(FlagsCheck, KeysFromSourceAreShownWithoutControls) {
    TempDir dir;
    const fs::path folder = fs::canonical(dir.path());
    // The key holds an escape character between x and [2Jy.
    dir.write("A.swift", "let x = MorvuFlags.isOn(\"x\x1b[2Jy\")\n");
    FakeService service;
    service.on("GET", flagsPath).json(200, R"({"flags":[]})");
    auto text = Run{"kit", "flags", "check", "--app", "123456"}.service(service).token("t").cwd(folder).go();
    EXPECT_EQ(text.exit, 1);
    // Text drops the control character and shows x[2Jy. The next hint writes the whole key as a
    // $'...' string with \033, so the command it suggests creates the real key.
    EXPECT_EQ(text.out, "The code reads 1 flag; morvu has 0.\n\n\u2717 x[2Jy is read in A.swift:1 but isn't in morvu.\n"
                        "Next: morvu kit flags create $'x\\033[2Jy', with --type for text, a number or JSON.\n")
        << "the command keeps the key, its control character written as an escape";
    auto json = Run{"kit", "flags", "check", "--app", "123456", "--json"}.service(service).token("t").cwd(folder).go();
    EXPECT_EQ(Json::parse(json.out)["missing"][0]["key"], "x\x1b[2Jy") << "JSON keeps the key as read";
}

TEST_F(FlagsCheck, SignedOutReadsNothingAndSendsNothing) {
    FakeService service;
    // Without a token the run ends with exit 3 and sends nothing; no working folder is given.
    auto result = Run{"kit", "flags", "check", "--app", "123456"}.service(service).go();
    EXPECT_EQ(result.exit, 3);
    EXPECT_TRUE(service.requests().empty());
}

} // namespace FlagsCheckTests
