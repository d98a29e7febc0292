#pragma once
// Display folders named the other way: a language folder of an asset kind holds one folder per
// display, named by the display's name ("iPhone 6.9") or by Apple's placement group, as the
// repository's link file chooses. Before a pull, folders named the other way take their right
// name, two folders of one display are merged, and no file is ever lost on the way.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"

namespace morvu::Assets {

// What tidying one kind did, line by line (without markers: the pull command adds its own).
struct Tidied {
    std::vector<std::string> renamed; // "<from> → <new>": took its new name in place
    std::vector<std::string> merged;  // "<from> → <new>": emptied into the right folder, then deleted
    std::vector<std::string> left;    // a folder kept because both hold different files of a name

    bool operator==(const Tidied&) const = default;
};

// Tidies the display folders of the kind's pull folder ("metadata/<command>") below `root`;
// fastlane's screenshots folder is never touched. `ids`: folders are to be named by placement
// group, else by the display's folder name. In each language folder (names of the locale shape,
// in code-point order), a folder that names a display of the catalog but is named the other way
// is renamed when nothing holds the right name yet, else merged into the folder that does: an
// item missing there moves, an item equal there (byte for byte, a folder as a whole tree) is
// deleted, a different one stays where it was and keeps its folder. Hidden items count as items
// (a hidden file is never deleted unless its counterpart holds the same bytes); only ".DS_Store"
// is junk, never compared or kept. A name from the catalog that isn't a single safe path segment
// is never made a folder: such a display's folders are left alone. Poster frames of moved videos
// follow them (Frames::moved). Throws the file system's errors and those of Frames::moved,
// unchanged; what was done before a failure stays done.
Tidied tidyFolders(AssetKind kind, const std::filesystem::path& root, const AssetCatalog& catalog, bool ids);

// The folder, below `root`, that holds or is to hold `display`'s files of one language:
// "<kind folder>/<locale>/<name>". Among the language's folders that name a display of the same
// group, the one named the way `ids` asks, else the first; with none, the name the display's
// folder would get. Nothing when the locale or that name isn't a single safe path segment (a
// name from the service never leads out of the kind's folder). Creates and moves nothing.
std::optional<std::string> folder(const AssetDisplay& display, AssetKind kind, std::string_view locale,
                                  const std::filesystem::path& root, const AssetCatalog& catalog, bool ids);

} // namespace morvu::Assets
