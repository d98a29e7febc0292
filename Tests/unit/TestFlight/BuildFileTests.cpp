/*
 * Checks BuildFile::read, which takes a path as the user typed it plus an optional version, build
 * number and platform, and either returns the build's facts or throws a CLIError. The extension is
 * checked first, in any case, before the file has to exist. A file with no bytes counts as
 * missing, and anything that isn't a regular file is refused. For an .ipa the app's top-level
 * Info.plist is read from the zip, within caps on entry size, declared size, nesting and shared
 * values, and each given option wins over what was read. A .pkg is never opened, so its version
 * and build must be given. `refusal` turns the thrown error into an optional, and InFolder sets
 * the current folder so relative paths resolve inside the temporary folder.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/TestFlight/BuildFile.h"
#include "support/Fixtures.h"
#include "unit/TestFlight/IpaFiles.h"

namespace morvu::BuildFileTests {

using test::TempDir;
namespace Ipa = test::IpaFiles;
using Kind = CLIError::Kind;
using Options = std::optional<std::string>;

// Short for an option left out, used for the optional version, build and platform arguments.
constexpr auto none = std::nullopt;

// Runs the code with the given folder as the current one, so relative paths resolve against it.
class InFolder {
public:
    // Saves the current folder before changing it; the destructor puts it back, so tests that run
    // later in the same process don't resolve paths inside a folder that has since been removed.
    explicit InFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// The refusal of reading the file, or nothing when it was read.
std::optional<CLIError> refusal(const std::string& path, Options version = none, Options number = none,
                                Options platform = none) {
    // Each option left out stays absent, so read has only the file itself to go on.
    try {
        BuildFile::read(path, version, number, platform);
    } catch (const CLIError& error) {
        return error;
    }
    return std::nullopt;
}

// The one message for every case where the facts can't be read from the file and weren't all
// given.
std::string unreadable(const std::string& name) {
    return "Couldn't read the version and build number from " + name + ": give --version and --build.";
}

// "Upper.IPA" and "Mac.Pkg" pass in upper and mixed case, and the returned url is the full path
// even though a relative one was typed.
TEST(BuildFile, LooksAtTheExtensionFirstAndInAnyCase) {
    TempDir dir;
    const std::string ipa = Ipa::infoPlist("1.0", "1");
    Ipa::writeZip(dir.path() / "Upper.IPA", {{"Payload/A.app/Info.plist", ipa}});
    dir.write("Mac.Pkg", "xar!");
    InFolder here(dir.path());

    auto upper = BuildFile::read("Upper.IPA", none, none, none);
    EXPECT_EQ(upper.number, "1");
    EXPECT_EQ(upper.url, dir.path() / "Upper.IPA");
    EXPECT_EQ(BuildFile::read("Mac.Pkg", "2.1", "300", none).platform, "macos");

    struct Case {
        std::string path;
        std::string name;
    };
    // Only the last extension counts ("App.ipa.zip"), a name that is just ".ipa" has no extension,
    // the extension check comes before the existence check ("missing/App.zip"), and the message
    // shows only the file name.
    for (const auto& [path, name] : std::vector<Case>{{"missing/App.zip", "App.zip"},
                                                       {"App", "App"},
                                                       {"dir/App.ipa.zip", "App.ipa.zip"},
                                                       {".ipa", ".ipa"}}) {
        auto error = refusal(path, "1", "1", "ios");
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(error->kind(), Kind::failed) << path;
        EXPECT_EQ(error->description(), name + " isn't an .ipa or a .pkg.") << path;
    }
}

// The message keeps the path exactly as typed, "./sub/../Gone.pkg" included; an empty file is
// reported like a missing one, as notFound.
TEST(BuildFile, RefusesWhatHasNoBytesWithThePathAsTyped) {
    TempDir dir;
    dir.write("empty.ipa", "");
    std::filesystem::create_directories(dir.path() / "folder.pkg");
    InFolder here(dir.path());
    for (const std::string path : {"sub/dir/App.ipa", "empty.ipa", "./sub/../Gone.pkg"}) {
        auto error = refusal(path, "1", "1", "ios");
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(error->kind(), Kind::notFound) << path;
        EXPECT_EQ(error->description(), "No file at " + path + ".");
    }
    // Something that isn't a regular file is there, and is refused as every file of the user's is.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.ipa").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.ipa");
    for (const std::string path : {"folder.pkg", "./pipe.ipa", "zero.ipa"}) {
        auto error = refusal(path, "1", "1", "ios");
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(error->kind(), Kind::failed) << path;
        EXPECT_EQ(error->description(), path + " isn't a regular file, so it isn't read.");
    }
}

// The loop repeats each check for the XML and the binary plist forms. Each option overrides only
// its own fact: given just the number "8", the version and platform are still read from the file.
TEST(BuildFile, ReadsTheFactsOfTheAppsInfoPlistOptionsWinning) {
    TempDir dir;
    for (Ipa::Form form : {Ipa::Form::xml, Ipa::Form::binary}) {
        const auto path = dir.path() / "TV.ipa";
        Ipa::writeZip(path, {{"Payload/TV.app/Info.plist", Ipa::infoPlist("2.0", "7", {"AppleTVOS"}, form)}});
        auto file = BuildFile::read(path.string(), none, none, none);
        EXPECT_EQ(file.version, "2.0");
        EXPECT_EQ(file.number, "7");
        EXPECT_EQ(file.platform, "tvos");
        EXPECT_EQ(file.size, static_cast<std::int64_t>(std::filesystem::file_size(path)));
        EXPECT_EQ(file.name(), "TV.ipa");

        auto rebuilt = BuildFile::read(path.string(), none, "8", none);
        EXPECT_EQ(rebuilt.number, "8");
        EXPECT_EQ(rebuilt.version, "2.0");
        EXPECT_EQ(rebuilt.platform, "tvos");

        auto retold = BuildFile::read(path.string(), "3.0", "9", "ios");
        EXPECT_EQ(retold.version, "3.0");
        EXPECT_EQ(retold.number, "9");
        EXPECT_EQ(retold.platform, "ios");
    }
}

// Only the first entry of CFBundleSupportedPlatforms decides: XROS gives visionos, and iPhoneOS
// first gives ios even with XROS after it. Lowercase "appletvos", an empty array, a plain string,
// a missing key and an empty dictionary all fall back to ios.
TEST(BuildFile, TakesThePlatformFromTheFirstSupportedPlatformOnly) {
    struct Case {
        Ipa::Dictionary plist;
        std::string platform;
    };
    const std::vector<Case> cases{
        {{{"CFBundleSupportedPlatforms", Ipa::Value::strings({"XROS"})}}, "visionos"},
        {{{"CFBundleSupportedPlatforms", Ipa::Value::strings({"iPhoneOS", "XROS"})}}, "ios"},
        {{{"CFBundleSupportedPlatforms", Ipa::Value::strings({"appletvos"})}}, "ios"},
        {{{"CFBundleSupportedPlatforms", Ipa::Value::strings({})}}, "ios"},
        {{{"CFBundleSupportedPlatforms", "AppleTVOS"}}, "ios"},
        {{{"CFBundleVersion", "1"}}, "ios"},
        {{}, "ios"},
    };
    for (const auto& c : cases) {
        for (Ipa::Form form : {Ipa::Form::xml, Ipa::Form::binary}) {
            auto facts = BuildFile::factsOf(Ipa::plist(c.plist, form));
            ASSERT_TRUE(facts);
            EXPECT_EQ(facts->platform, c.platform);
        }
    }
}

// An integer CFBundleVersion counts as no build number, so the file is refused until the number is
// given, while the version is still read.
TEST(BuildFile, CountsAValueOfAnotherTypeAsAbsent) {
    TempDir dir;
    const auto path = dir.path() / "App.ipa";
    Ipa::writeZip(path, {{"Payload/App.app/Info.plist",
                     Ipa::plist({{"CFBundleShortVersionString", "1.2"}, {"CFBundleVersion", Ipa::Value::integer(45)}},
                           Ipa::Form::binary)}});
    auto error = refusal(path.string());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::failed);
    EXPECT_EQ(error->description(), unreadable("App.ipa"));
    EXPECT_EQ(BuildFile::read(path.string(), none, "45", none).version, "1.2");

    // An empty dictionary gives iOS but neither text.
    Ipa::writeZip(path, {{"Payload/App.app/Info.plist", Ipa::plist({})}});
    // With the number given but no version in the plist, the file is still refused.
    EXPECT_TRUE(refusal(path.string(), none, "45"));
    auto given = BuildFile::read(path.string(), "1.0", "45", none);
    EXPECT_EQ(given.platform, "ios");
}

// The Info.plist files of frameworks and extensions are skipped, and of two top-level apps the
// first entry in archive order is taken.
TEST(BuildFile, FindsTheAppsOwnInfoPlistAndNotANestedOne) {
    TempDir dir;
    const auto path = dir.path() / "App.ipa";
    Ipa::writeZip(path, {
                       {"Payload/", ""},
                       {"Payload/App.app/Frameworks/Kit.framework/Info.plist", Ipa::infoPlist("9.9", "999")},
                       {"Payload/App.app/PlugIns/Share.appex/Info.plist", Ipa::infoPlist("8.8", "888")},
                       {"Payload/App.app/Info.plist", Ipa::infoPlist("1.2", "45", {"iPhoneOS"}, Ipa::Form::binary)},
                       {"Payload/Other.app/Info.plist", Ipa::infoPlist("7.7", "777")},
                   });
    auto file = BuildFile::read(path.string(), none, none, none);
    EXPECT_EQ(file.version, "1.2");
    EXPECT_EQ(file.number, "45");
}

// An entry matches only if it is exactly "Payload/<non-empty name>.app/Info.plist", with the same
// case and no doubled or trailing slash; the index returned is that of the first match in order,
// as in the case that picks B.app at index 1.
TEST(BuildFile, PicksTheEntryByItsExactShape) {
    struct Case {
        std::vector<std::string> names;
        std::optional<std::size_t> picked;
    };
    const std::vector<Case> cases{
        {{"Payload/Info.plist", "Payload/App.app/Sub/Info.plist", "Payload/.app/Info.plist"}, none},
        {{"payload/App.app/Info.plist", "Payload/App.app/info.plist", "Payload/App.App/Info.plist"}, none},
        {{"Payload//Info.plist", "Payload/App.app/Info.plist/", "Payload/App.app//Info.plist"}, none},
        {{"Payload/A.app/Info.plist"}, 0},
        {{"Other/A.app/Info.plist", "Payload/B.app/Info.plist", "Payload/A.app/Info.plist"}, 1},
        {{"Payload/[x]*?\\.app/Info.plist"}, 0},
        {{"Payload/ .app/Info.plist"}, 0},
        {{"Payload/Å.app/Info.plist"}, 0},
    };
    // Brackets, asterisks, question marks and backslashes in the app's name are taken as they are,
    // as are a space and a non-ASCII letter.
    for (const auto& c : cases) EXPECT_EQ(BuildFile::topLevelInfoPlist(c.names), c.picked) << c.names.front();
}

TEST(BuildFile, ReadsAnAppFolderWhoseNameHoldsPatternCharacters) {
    TempDir dir;
    const auto path = dir.path() / "App.ipa";
    Ipa::writeZip(path, {{"Payload/My [Beta] *?\\.app/Info.plist", Ipa::infoPlist("1.0", "3")}});
    EXPECT_EQ(BuildFile::read(path.string(), none, none, none).number, "3");
}

// Whatever is wrong inside the archive, nothing is read from it and the file is refused before
// anything is sent, unless every fact is given.
TEST(BuildFile, RefusesAnArchiveItCantReadUnlessEveryFactIsGiven) {
    TempDir dir;
    std::string padded = Ipa::infoPlist("1.0", "1");
    // The cap's worth of spaces added to a plist that already has content puts it over the cap by
    // the template's own size.
    padded.insert(padded.find("<dict>"), std::string(BuildFile::largestInfoPlist, ' '));
    // An app's Info.plist is a few KB; a larger one is no app's.
    std::string overMiB = Ipa::infoPlist("1.0", "1");
    // The padding brings the total to exactly 1,048,577 bytes: one byte over 1 MiB.
    overMiB.insert(overMiB.find("<dict>"), std::string((std::size_t{1} << 20) + 1 - overMiB.size(), ' '));
    std::string fits = Ipa::infoPlist("1.0", "1");
    fits.insert(fits.find("<dict>"), std::string(BuildFile::largestInfoPlist - fits.size(), ' '));

    struct Case {
        std::string what;
        std::vector<Ipa::Entry> entries; // empty: the file isn't an archive
    };
    const std::vector<Case> cases{
        {"not a zip", {}},
        {"no app Info.plist", {{"Payload/App.app/Frameworks/F.framework/Info.plist", Ipa::infoPlist("1.0", "1")}}},
        {"Info.plist in Payload only", {{"Payload/Info.plist", Ipa::infoPlist("1.0", "1")}}},
        {"not a plist", {{"Payload/App.app/Info.plist", "CFBundleVersion = 1"}}},
        {"a plist that isn't a dictionary", {{"Payload/App.app/Info.plist", "<plist><string>1</string></plist>"}}},
        {"over the cap", {{"Payload/App.app/Info.plist", padded}}},
        {"over the cap, stored", {{"Payload/App.app/Info.plist", padded, true}}},
        {"over 1 MiB", {{"Payload/App.app/Info.plist", overMiB}}},
        {"empty archive", {{"Payload/App.app/", ""}}},
    };
    const auto path = dir.path() / "App.ipa";
    for (const auto& c : cases) {
        // Bytes that begin with "PK" but are not a zip archive.
        if (c.entries.empty()) dir.write("App.ipa", "PK but not a zip archive at all");
        else Ipa::writeZip(path, c.entries);
        auto error = refusal(path.string());
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->kind(), Kind::failed) << c.what;
        EXPECT_EQ(error->description(), unreadable("App.ipa")) << c.what;
        EXPECT_TRUE(refusal(path.string(), "1.0", "1")) << c.what; // no platform either
        auto given = BuildFile::read(path.string(), "5.0", "50", "visionos");
        EXPECT_EQ(given.version, "5.0") << c.what;
        EXPECT_EQ(given.platform, "visionos") << c.what;
    }

    // Right at the cap it is still read.
    Ipa::writeZip(path, {{"Payload/App.app/Info.plist", fits}});
    EXPECT_EQ(fits.size(), BuildFile::largestInfoPlist);
    EXPECT_EQ(BuildFile::read(path.string(), none, none, none).version, "1.0");
}

// Its parser follows nesting by recursion and copies a value shared by reference wherever it is
// referred to: property lists nested far deeper than any app's, or a few hundred bytes standing
// for a tree of millions of values, are refused before the parser sees them.
TEST(BuildFile, RefusesAPlistTooDeepOrTooLargeForItsParser) {
    TempDir dir;
    const auto path = dir.path() / "App.ipa";
    struct Case {
        std::string what;
        std::string plist;
        bool read;
    };
    // nestedBinary(8, 2) holds 2^8 − 1 = 255 values shared by reference and is read;
    // nestedBinary(18, 2) holds 2^18 − 1 = 262,143 and is refused, as is nesting 2,000 deep in
    // either form.
    const std::vector<Case> cases{
        {"XML, 100 deep", Ipa::nestedXml(100), true},
        {"binary, 100 deep", Ipa::nestedBinary(100), true},
        {"binary, 255 values shared by reference", Ipa::nestedBinary(8, 2), true},
        {"XML, 2,000 deep", Ipa::nestedXml(2'000), false},
        {"binary, 2,000 deep", Ipa::nestedBinary(2'000), false},
        {"binary, 262,143 values shared by reference", Ipa::nestedBinary(18, 2), false},
    };
    for (const auto& c : cases) {
        Ipa::writeZip(path, {{"Payload/App.app/Info.plist", c.plist}});
        if (c.read) {
            auto file = BuildFile::read(path.string(), none, none, none);
            EXPECT_EQ(file.version, "1.0") << c.what;
            EXPECT_EQ(file.number, "7") << c.what;
            continue;
        }
        auto error = refusal(path.string());
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->kind(), Kind::failed) << c.what;
        EXPECT_EQ(error->description(), unreadable("App.ipa")) << c.what;
        // factsOf refuses the same bytes directly, so the limit holds for the plist itself and not
        // only for the archive reader.
        EXPECT_FALSE(BuildFile::factsOf(c.plist)) << c.what;
        // Given all three facts, the file is still accepted.
        EXPECT_EQ(BuildFile::read(path.string(), "2.0", "8", "ios").number, "8") << c.what;
    }
}

TEST(BuildFile, RefusesAnEntryWhoseDeclaredSizeLies) {
    TempDir dir;
    const auto path = dir.path() / "App.ipa";
    const std::string name = "Payload/App.app/Info.plist";
    const std::string real = Ipa::infoPlist("1.0", "1");
    // A declared size 40 bytes short or 40 bytes long, for compressed and stored entries alike.
    // The honest archive is checked first, so each failure comes only from the size rewritten by
    // declareSize.
    for (bool stored : {false, true}) {
        for (std::uint32_t declared : {static_cast<std::uint32_t>(real.size() - 40),
                                       static_cast<std::uint32_t>(real.size() + 40)}) {
            Ipa::writeZip(path, {{name, real, stored}});
            ASSERT_TRUE(BuildFile::infoPlist(path));
            Ipa::declareSize(path, name, declared);
            EXPECT_FALSE(BuildFile::infoPlist(path)) << stored << " " << declared;
            EXPECT_TRUE(refusal(path.string())) << stored << " " << declared;
        }
    }
}

// A small entry that inflates to 32 MiB: declared honestly it is never opened; declared as a few
// bytes it is read no further than the cap.
TEST(BuildFile, StopsAZipBombAtTheCap) {
    TempDir dir;
    const auto path = dir.path() / "Bomb.ipa";
    const std::string name = "Payload/App.app/Info.plist";
    std::string bomb = Ipa::infoPlist("1.0", "1");
    bomb.insert(bomb.find("<dict>"), std::string(std::size_t{32} << 20, ' '));
    Ipa::writeZip(path, {{name, bomb}});
    bomb.clear();
    bomb.shrink_to_fit();
    EXPECT_LT(std::filesystem::file_size(path), std::uintmax_t{1} << 20);
    // With its real size declared, the entry is over the cap and isn't inflated at all.
    EXPECT_FALSE(BuildFile::infoPlist(path));

    // Declared as 200 bytes, the entry is still refused, with the same message as any unreadable
    // file.
    Ipa::declareSize(path, name, 200);
    EXPECT_FALSE(BuildFile::infoPlist(path));
    auto error = refusal(path.string());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), unreadable("Bomb.ipa"));
}

// A package needs both the version and the build number; the platform defaults to macos, and the
// size is the file's 1,000 bytes.
TEST(BuildFile, SettlesAPackageFromItsOptions) {
    TempDir dir;
    const auto path = dir.write("Mac.pkg", std::string(1000, 'x'));
    for (auto [version, number] : std::vector<std::pair<Options, Options>>{{none, "300"}, {"2.1", none}}) {
        auto error = refusal(path.string(), version, number);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description(), unreadable("Mac.pkg"));
    }
    auto mac = BuildFile::read(path.string(), "2.1", "300", none);
    EXPECT_EQ(mac.platform, "macos");
    EXPECT_EQ(mac.size, 1000);
    EXPECT_EQ(BuildFile::read(path.string(), "2.1", "300", "ios").platform, "ios");

    // A package is never opened, even when it is an app archive.
    Ipa::writeZip(path, {{"Payload/App.app/Info.plist", Ipa::infoPlist("1.0", "1")}});
    EXPECT_TRUE(refusal(path.string()));
}

// After a read, the current folder holds only the archive: nothing is extracted or left behind in
// it.
TEST(BuildFile, WritesNothingWhileReading) {
    TempDir dir;
    const auto path = dir.path() / "App.ipa";
    Ipa::writeZip(path, {{"Payload/App.app/Info.plist", Ipa::infoPlist("1.0", "1")}, {"Payload/App.app/App", "binary"}});
    InFolder here(dir.path());
    BuildFile::read("App.ipa", none, none, none);
    EXPECT_EQ(test::entryNames(dir.path()), std::vector<std::string>{"App.ipa"});
}

} // namespace morvu::BuildFileTests
