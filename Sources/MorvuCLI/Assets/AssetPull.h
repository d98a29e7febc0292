#pragma once
// A pull of one store version's assets into the repository: what App Store Connect shows is
// compared display by display with the repository's folders (as the folder tidy will leave them),
// a pull that would write over different files is refused unless forced, and every file the pull
// relies on is judged, all before anything in the repository changes; then the folders are
// tidied, every asset is downloaded once into a private temporary folder, and only then are the
// display folders given their numbered files (01.jpg, 02.jpg, …) and each kind's pulled.json and
// frames.json written. Nothing is moved, removed or written through a link leading out of the
// repository: such a path is passed over and named.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetDownloads.h"
#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetPlans.h"
#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::AssetPull {

// The extension of a downloaded asset's file: "jpg" for anything not marked video, whatever its
// address says; for a video the lower-cased extension of its address's path (query and fragment
// left out), or "mp4" when it has no address or no extension.
std::string downloadedExtension(const ShownAssets::Asset& asset);

// The name of the asset at `position` (from 0) in its display folder: the position plus one with
// at least two digits, a dot and its extension: "01.jpg", "10.mp4", "100.jpg".
std::string numberedName(std::size_t position, const ShownAssets::Asset& asset);

// A display in messages: "en-US iPhone 6.9\"", followed by the kind's plural ("… screenshots")
// when the command covers several kinds.
std::string label(std::string_view locale, std::string_view display, AssetKind kind, bool plurals);

// "morvu assets" for several kinds, else "morvu assets <kind's command word>".
std::string command(std::span<const AssetKind> kinds);

// The refusal of a pull whose display folders differ from App Store Connect's: the head line, the
// difference lines in plain string order (two spaces before each), and the two ways on. No line
// feed at the end.
std::string refusal(std::vector<std::string> differences, std::span<const AssetKind> kinds);

// One display of one language that the pull writes.
struct Display {
    AssetKind kind = AssetKind::screenshots;
    std::string folder;  // below the root: "metadata/screenshots/en-US/iPhone 6.9"
    std::string locale;  // as App Store Connect gives it
    std::string display; // the catalog display's name, else the placement group
    std::string name;    // the display's label in messages
    std::vector<ShownAssets::Asset> assets;     // App Store Connect's, in its order
    std::vector<std::filesystem::path> replacing; // media files removed before the new ones go in
};

// What the walk over App Store Connect's displays reads of the repository.
struct Repository {
    std::filesystem::path root;
    AssetCatalog catalog;
    bool ids = false; // display folders are named by placement group
    std::map<AssetKey, AssetSet> sets;
    std::map<AssetKind, std::map<std::string, std::string>> pulled; // per kind: MD5 → asset id
};

// What the walk found.
struct Walk {
    std::vector<Display> displays;        // to be written, in App Store Connect's order
    std::vector<std::string> notReady;    // labels of displays with an asset not downloadable yet
    std::vector<std::string> differences; // "<label>: <difference>" of displays written over
    std::vector<std::string> notes;       // "· " lines of displays passed over, in walk order
    std::vector<std::string> leadingOut;  // below the root: paths passed over as leading out of it
    std::int64_t unchanged = 0;           // displays that show App Store Connect's assets already
    bool anyShown = false;                // some language shows a display of a kind pulled
    bool leftOut = false;                 // a display was passed over: its folder leads out
};

// Walks every language's displays of the given kinds. A display whose video has no video file to
// download, or whose locale or folder name from the service can't be one folder name, is passed
// over with a note; one whose folder leads out of the repo (Files::wayOut) is passed over and
// named in `leadingOut`, as is every set file and media file that leads out, which is neither
// compared nor replaced (it is left out of its set); one already showing App Store Connect's
// assets is counted, not written. The set files of a display are hashed once here. Throws what
// the digest throws.
Walk walk(const ShownAssets& shown, const std::vector<AssetKind>& kinds, bool plurals, Repository& repo);

// One asset's bytes in the temporary folder.
struct Download {
    std::filesystem::path file;
    std::string md5;
};

// Fetches one address into one file (Assets::download, or a stand-in in tests).
using Fetch = std::function<Assets::Downloaded(const std::string& url, const std::filesystem::path& file,
                                               std::stop_token stop)>;

// Downloads every asset of the displays once (the first time its id appears), into `folder` as
// "<running number>.<extension>": the assets not marked video six at a time, then the videos two
// at a time. Gives each asset id's file and MD5. The first failure stops the rest and is thrown.
std::map<std::string, Download> download(const std::vector<Display>& displays, const std::filesystem::path& folder,
                                         const Fetch& fetch);

// What placing adds to a kind's files.
struct Records {
    std::map<AssetKind, std::map<std::string, std::string>> pulled; // MD5 → asset id, older entries kept
    std::map<AssetKind, std::map<std::string, std::string>> frames; // "en-US/iPhone 6.9/01.mp4" → frame
};

// Gives each display folder its files: the folder is made, the files it is replacing removed, and
// each download copied in under its numbered name; every copy's MD5 and poster frame is recorded.
// A display folder that would lie outside the root (through a link) is refused with
// Files::WriteError before anything is written in it. Throws the file system's errors.
void place(const std::vector<Display>& displays, const std::map<std::string, Download>& downloads,
           const std::filesystem::path& root, Records& records);

// Writes the pulled file of every kind with a display, then the frames file of every such kind
// but screenshots (the display folders written replace their old entries).
void record(const std::vector<Display>& displays, const Records& records, const std::filesystem::path& root);

// The JSON answer of a pull; every key is always there.
struct PullReport {
    std::string version;
    std::string platform;
    std::vector<std::string> written;
    std::int64_t unchanged = 0;
    std::vector<std::string> processing;
    std::vector<std::string> renamed;
    std::vector<std::string> merged;
    std::vector<std::string> left;

    Json json() const;
};

// What a pull asks for.
struct Request {
    std::int64_t appId = 0;
    StoreVersion version;
    std::vector<AssetKind> kinds; // the command's kinds: all of them, or one kind's group
    bool force = false;
    std::filesystem::path workingFolder;
};

// What a pull did.
struct Outcome {
    PullReport report;
    std::vector<Display> displays;
    bool anyShown = false;
    bool leftOut = false; // a display was passed over because its folder leads out of the repo
};

// The whole pull after the version is known: fastlane's screenshots, the answers; then, changing
// nothing, the pulled and frames files read (PulledAssets::existing, Frames::check), the tidy
// planned, the scan, and the walk over the sets as the tidy will leave them; the refusal; the
// pulled and frames files to be written judged (Files::judgeInRepository); and only then the
// tidy, a walk of the tidied folders, downloads, placing and the files. The lines of paths that
// lead out of the repo ("! ") come first, the tidy's after the refusal point. Human lines along
// the way go through `output`. Throws CLIError (failed) for the refusals and for a pulled or
// frames file that isn't its shape, the client's errors, the downloads' and the file system's
// (a file to write that leads out of the repo: Files::WriteError).
Outcome pull(const Client& client, const Request& request, const Output& output,
             const Fetch& fetch = [](const std::string& url, const std::filesystem::path& file,
                                     std::stop_token stop) { return Assets::download(url, file, stop); });

// The lines for people at the end of a pull without JSON output: the report of the displays
// written; else the line that all match or that the version has none; nothing when displays were
// left for the next pull or passed over as leading out of the repo (their lines said it).
std::vector<std::string> answer(const Outcome& outcome, const StoreVersion& version,
                                std::span<const AssetKind> kinds, TextStyle style);

} // namespace morvu::AssetPull
