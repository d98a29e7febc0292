/*
 * Tests AssetPull, which brings App Store Connect's shown assets into a repo. It names the files,
 * downloads each distinct asset once through an injected Fetch, copies the downloads into each
 * display's folder, and records digests and poster frames. download returns a map from asset id to
 * the downloaded file and its digest. place consumes that map and fills a Records, which record
 * then writes as JSON in the kind's folder. FakeCdn answers fetches in-process, so the tests can
 * count calls and how many downloads run at once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MorvuCLI/Assets/AssetPull.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Md5.h"
#include "support/Fixtures.h"

namespace morvu::AssetPullTests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::TempDir;

// Builds a shown asset; url and frame may be absent, as in decoded plans.
ShownAssets::Asset asset(std::string id, std::optional<std::string> url, bool video = false,
                         std::optional<std::string> frame = std::nullopt) {
    ShownAssets::Asset out;
    out.assetId = std::move(id);
    out.url = std::move(url);
    out.video = video;
    out.frame = std::move(frame);
    return out;
}

// Image number i, with id S<i> and an address ending in s<i>.png.
ShownAssets::Asset image(int i) {
    return asset("S" + std::to_string(i), "https://cdn.example/s" + std::to_string(i) + ".png");
}

TEST(AssetPull, DownloadedFilesTakeJpgOrTheVideoAddressesExtension) {
    struct Case {
        bool video;
        std::optional<std::string> url;
        std::string extension;
    };
    // Images always get jpg, whatever their address. A video takes the lowercased extension of its
    // address's last path segment, ignoring any query or fragment. It falls back to mp4 when that
    // segment has no extension or ends in a dot, when only a folder has a dot, when there is no
    // path, or when there is no address.
    for (const auto& c : std::vector<Case>{
             {false, "https://cdn.example/a/b.png", "jpg"},
             {false, "https://cdn.example/a/b.MOV", "jpg"},
             {false, std::nullopt, "jpg"},
             {true, "https://cdn.example/a/clip.MOV", "mov"},
             {true, "https://cdn.example/a/clip.mp4?sig=a.b.c", "mp4"},
             {true, "https://cdn.example/a/clip.M4V#t=1.5", "m4v"},
             {true, "https://cdn.example/a.folder/clip", "mp4"},
             {true, "https://cdn.example/a/clip.", "mp4"},
             {true, "https://cdn.example", "mp4"},
             {true, std::nullopt, "mp4"},
         }) {
        EXPECT_EQ(AssetPull::downloadedExtension(asset("A", c.url, c.video)), c.extension)
            << c.video << " " << c.url.value_or("none");
    }
}

TEST(AssetPull, NumberedNamesHaveAtLeastTwoDigits) {
    const auto image = asset("A", "https://cdn.example/a.png");
    const auto video = asset("V", "https://cdn.example/a.mov", true);
    struct Case {
        std::size_t position;
        const ShownAssets::Asset* asset;
        std::string name;
    };
    // position counts from zero, so the name is position plus one, padded to two digits: 8 gives
    // 09, and 99 gives 100.
    for (const auto& c : std::vector<Case>{{0, &image, "01.jpg"},
                                           {8, &image, "09.jpg"},
                                           {9, &image, "10.jpg"},
                                           {98, &image, "99.jpg"},
                                           {99, &image, "100.jpg"},
                                           {2, &video, "03.mov"}})
        EXPECT_EQ(AssetPull::numberedName(c.position, *c.asset), c.name) << c.position;
}

TEST(AssetPull, LabelsCarryTheKindOnlyWhenSeveralKindsArePulled) {
    // The kind's plural is appended only when the last argument is true.
    EXPECT_EQ(AssetPull::label("en-US", "iPhone 6.9\"", AssetKind::screenshots, false), "en-US iPhone 6.9\"");
    EXPECT_EQ(AssetPull::label("en-US", "iPhone 6.9\"", AssetKind::screenshots, true),
              "en-US iPhone 6.9\" screenshots");
    EXPECT_EQ(AssetPull::label("de-DE", "IPAD_13", AssetKind::searchResults, true),
              "de-DE IPAD_13 search results assets");
}

TEST(AssetPull, TheRefusalSortsItsLinesAndNamesTheCommand) {
    const std::vector<AssetKind> previews{AssetKind::previews};
    // Lines are sorted bytewise, so uppercase comes first: "en-US B" precedes "en-US b". With one
    // kind, its command word appears in both suggested commands.
    EXPECT_EQ(AssetPull::refusal({"en-US b: x", "en-US B: y", "de-DE a: z"}, previews),
              "Your local app previews differ from App Store Connect's, so nothing was pulled:\n"
              "  de-DE a: z\n"
              "  en-US B: y\n"
              "  en-US b: x\n"
              "To send yours: morvu assets previews push\n"
              "To take App Store Connect's: morvu assets previews pull --force");

    const std::vector<AssetKind> all(std::begin(AssetKinds::all), std::end(AssetKinds::all));
    // With all kinds, the commands carry no kind word. An escape byte in a line is dropped, while
    // the text after it stays.
    EXPECT_EQ(AssetPull::refusal({"en-US iPhone 6.9 search results assets: \x1b[2Jfiles a push doesn't send"}, all),
              "Your local assets differ from App Store Connect's, so nothing was pulled:\n"
              "  en-US iPhone 6.9 search results assets: [2Jfiles a push doesn't send\n"
              "To send yours: morvu assets push\n"
              "To take App Store Connect's: morvu assets pull --force");
    EXPECT_EQ(AssetPull::command(std::vector<AssetKind>{AssetKind::searchResults}), "morvu assets search-results");
}

// A stand-in for the CDN: writes the address as the file's bytes, after a short pause, and keeps
// count of what runs at once. The first two images wait for each other (for a while at most), so
// that downloads that may overlap are seen to, however busy the machine.
struct FakeCdn {
    std::mutex mutex;
    std::condition_variable changed;
    // Fetch count per address; the test expects one for each.
    std::map<std::string, int> calls;
    // Fetches in progress, images and videos together. The two maxima below take its value when a
    // fetch of their type begins.
    int running = 0;
    int mostImages = 0;
    int mostVideos = 0;
    // Set when a video starts while imagesLeft is still above zero, that is, before every image
    // has finished.
    bool videoBeforeImagesEnded = false;
    // Set by the test to the number of images; each finished image counts it down.
    int imagesLeft = 0;

    AssetPull::Fetch fetch() {
        return [this](const std::string& url, const fs::path& file, std::stop_token) {
            // Any address containing .mov counts as a video.
            const bool video = url.find(".mov") != std::string::npos;
            {
                std::unique_lock lock(mutex);
                ++calls[url];
                ++running;
                if (video && imagesLeft > 0) videoBeforeImagesEnded = true;
                (video ? mostVideos : mostImages) = std::max(video ? mostVideos : mostImages, running);
                changed.notify_all();
                // wait_for releases the mutex while waiting, so other fetches can enter and raise
                // running. s0 and s1 hold on, for ten seconds at most, until two fetches run,
                // which makes any allowed overlap visible.
                if (url.ends_with("/s0.png") || url.ends_with("/s1.png"))
                    changed.wait_for(lock, std::chrono::seconds(10), [this] { return running >= 2; });
            }
            // The pause happens outside the lock, so other fetches can overlap it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Files::writeAtomically(file, url);
            std::lock_guard lock(mutex);
            --running;
            if (!video) --imagesLeft;
            // The digest is of the address, which is what was written, and the size is the
            // address's length.
            return Assets::Downloaded{MD5::hexOfBytes(url), url.size()};
        };
    }
};

TEST(AssetPull, EachAssetIsDownloadedOnceImagesFirstAndBounded) {
    TempDir dir;
    std::vector<AssetPull::Display> displays(2);
    for (int i = 0; i < 10; ++i) displays[0].assets.push_back(image(i));
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        displays[1].assets.push_back(asset("V" + n, "https://cdn.example/v" + n + ".mov", true));
    }
    displays.push_back(displays[0]); // another language showing the same screenshots
    // Display 1 also shows S3, so 15 distinct assets appear across the three displays.
    displays[1].assets.push_back(displays[0].assets[3]);

    FakeCdn cdn;
    cdn.imagesLeft = 10;
    const auto downloads = AssetPull::download(displays, dir.path(), cdn.fetch());

    ASSERT_EQ(downloads.size(), 15u);
    for (const auto& [url, count] : cdn.calls) EXPECT_EQ(count, 1) << url;
    // At most six images and two videos run at once, and no video starts before all the images
    // have finished.
    EXPECT_LE(cdn.mostImages, 6);
    EXPECT_GT(cdn.mostImages, 1) << "images overlap";
    EXPECT_LE(cdn.mostVideos, 2);
    EXPECT_FALSE(cdn.videoBeforeImagesEnded);
    // Running numbers in order of first appearance, each with its extension.
    EXPECT_EQ(downloads.at("S0").file, dir.path() / "0.jpg");
    // The ten images take numbers 0 to 9, so the first video gets 10. These download names are
    // unpadded, unlike numberedName's.
    EXPECT_EQ(downloads.at("V0").file, dir.path() / "10.mov");
    EXPECT_EQ(downloads.at("V4").md5, MD5::hexOfBytes("https://cdn.example/v4.mov"));
    EXPECT_EQ(test::readFile(downloads.at("S9").file), "https://cdn.example/s9.png");
}

TEST(AssetPull, TheFirstFailedDownloadIsThrown) {
    TempDir dir;
    std::vector<AssetPull::Display> displays(1);
    for (int i = 0; i < 3; ++i)
        displays[0].assets.push_back(image(i));
    // Only s1 fails, and its CLIError comes out of download as it was thrown.
    AssetPull::Fetch failing = [](const std::string& url, const fs::path&, std::stop_token) -> Assets::Downloaded {
        if (url.find("s1") != std::string::npos)
            throw CLIError(CLIError::Kind::unavailable, "Apple's CDN didn't give an asset (404).");
        return {};
    };
    try {
        AssetPull::download(displays, dir.path(), failing);
        FAIL() << "no failure";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.description(), "Apple's CDN didn't give an asset (404).");
    }
}

// A download in the temporary folder, as `download` leaves it.
AssetPull::Download downloaded(const TempDir& dir, const std::string& name, const std::string& bytes) {
    return {dir.write("tmp/" + name, bytes), MD5::hexOfBytes(bytes)};
}

TEST(AssetPull, PlacingReplacesMediaFilesAndRecordsDigestsAndPosterFrames) {
    TempDir dir;
    const fs::path root = dir.path() / "repo";
    const std::string folder = "metadata/previews/en-US/iPhone 6.9";
    // old.mov is listed in replacing. 01.mp4 is not, but it has the name the first asset gets.
    // readme.txt is not a media file.
    const auto old = dir.write("repo/" + folder + "/old.mov", "old");
    dir.write("repo/" + folder + "/01.mp4", "stale");
    dir.write("repo/" + folder + "/readme.txt", "kept");

    AssetPull::Display display;
    display.kind = AssetKind::previews;
    display.folder = folder;
    display.locale = "en-US";
    display.assets = {asset("V1", "https://cdn.example/1.mp4", true), asset("V2", "https://cdn.example/2.mp4", true),
                      asset("V3", "https://cdn.example/3.mp4", true, "00:00:03:10")};
    display.replacing = {old};
    std::map<std::string, AssetPull::Download> downloads{{"V1", downloaded(dir, "0.mp4", "one")},
                                                         {"V2", downloaded(dir, "1.mp4", "two")},
                                                         {"V3", downloaded(dir, "2.mp4", "three")}};
    AssetPull::Records records;
    records.pulled[AssetKind::previews] = {{"earlier", "V0"}};
    // place names the assets 01.mp4 to 03.mp4 by position, copies them in, removes the replaced
    // file, and fills the records.
    AssetPull::place({display}, downloads, root, records);

    EXPECT_EQ(test::entryNames(root / folder), (Lines{"01.mp4", "02.mp4", "03.mp4", "readme.txt"}));
    EXPECT_EQ(test::readFile(root / folder / "01.mp4"), "one");
    EXPECT_EQ(test::readFile(root / folder / "03.mp4"), "three");
    EXPECT_TRUE(fs::exists(downloads.at("V1").file)) << "copied, not moved: another display may need it";
    // Earlier entries in pulled stay. frames gets an entry only for V3, the one asset with a
    // frame, keyed by its path under the kind's folder.
    EXPECT_EQ(records.pulled[AssetKind::previews],
              (std::map<std::string, std::string>{{"earlier", "V0"},
                                                  {MD5::hexOfBytes("one"), "V1"},
                                                  {MD5::hexOfBytes("two"), "V2"},
                                                  {MD5::hexOfBytes("three"), "V3"}}));
    EXPECT_EQ(records.frames[AssetKind::previews],
              (std::map<std::string, std::string>{{"en-US/iPhone 6.9/03.mp4", "00:00:03:10"}}));

    // The pulled file keeps earlier entries; the frames file drops the folder's old entries.
    dir.write("repo/metadata/previews/frames.json",
              R"({"en-US/iPhone 6.9/old.mov": "00:00:01:00", "de-DE/iPhone 6.9/01.mov": "00:00:02:00"})");
    // record writes pulled.json with an assets object and rewrites frames.json: the en-US/iPhone
    // 6.9 entry for old.mov goes, while the de-DE entry stays.
    AssetPull::record({display}, records, root);
    EXPECT_EQ(Json::parse(test::readFile(root / "metadata/previews/pulled.json"))["assets"]["earlier"], "V0");
    EXPECT_EQ(Json::parse(test::readFile(root / "metadata/previews/frames.json")),
              (Json{{"de-DE/iPhone 6.9/01.mov", "00:00:02:00"}, {"en-US/iPhone 6.9/03.mp4", "00:00:03:10"}}));
}

TEST(AssetPull, ADisplayFolderLeadingOutOfTheRepoIsRefused) {
    TempDir dir;
    const fs::path root = dir.path() / "repo";
    fs::create_directories(root / "metadata/screenshots");
    fs::create_directories(dir.path() / "elsewhere");
    // en-US is a link to a folder outside the repo, so the display folder resolves outside root.
    fs::create_directory_symlink(dir.path() / "elsewhere", root / "metadata/screenshots/en-US");

    AssetPull::Display display;
    display.folder = "metadata/screenshots/en-US/iPhone 6.9";
    display.assets = {asset("S1", "https://cdn.example/1.png")};
    std::map<std::string, AssetPull::Download> downloads{{"S1", downloaded(dir, "0.jpg", "one")}};
    AssetPull::Records records;
    // place refuses with Files::WriteError, and nothing is written into the linked folder.
    EXPECT_THROW(AssetPull::place({display}, downloads, root, records), Files::WriteError);
    EXPECT_EQ(test::entryNames(dir.path() / "elsewhere"), Lines{}) << "nothing made out there";
}

} // namespace
} // namespace morvu::AssetPullTests
