#pragma once
// Display folders named the other way: a language folder of an asset kind holds one folder per
// display, named by the display's name ("iPhone 6.9") or by Apple's placement group, as the
// repository's link file chooses. Before a pull, folders named the other way take their right
// name, two folders of one display are merged, and no file is ever lost on the way. The tidy is
// planned first and taken only once the pull has decided to go on.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"

namespace morvu::Assets {

// What tidying one kind did, line by line (without markers: the pull command adds its own).
struct Tidied {
    std::vector<std::string> renamed; // "<from> → <new>": took its new name in place
    std::vector<std::string> merged;  // "<from> → <new>": emptied into the right folder, then deleted
    std::vector<std::string> left;    // a folder kept because both hold different files of a name

    bool operator==(const Tidied&) const = default;
};

// One change of a tidy: `from` (a display folder, or an item of one) renamed to `to`, where
// nothing is; or `from` removed with all it holds (an item equal to the one that stays, or a
// folder emptied of all but junk).
struct TidyStep {
    enum class Action { rename, remove };
    Action action = Action::rename;
    std::filesystem::path from;
    std::filesystem::path to;
};

// What tidying one kind will do, worked out before anything moves, so that a pull can compare,
// judge and refuse first.
struct TidyPlan {
    AssetKind kind = AssetKind::screenshots;
    Tidied tidied;                       // the lines of what the steps do
    std::vector<std::string> leadingOut; // below the root: what leads out of it and is passed over
    std::vector<TidyStep> steps;         // in the order they are to be taken
    std::map<std::string, std::string> moves; // poster-frame keys of moved videos: old → new
    // Every item the steps move or remove, by where it lies now: where it will lie, or nothing
    // when it is removed as a copy of the one that stays.
    std::map<std::filesystem::path, std::optional<std::filesystem::path>> files;
};

// Plans the tidy of the display folders of the kind's pull folder ("metadata/<command>") below
// `root`, reading and never changing anything; fastlane's screenshots folder is never touched.
// `ids`: folders are to be named by placement group, else by the display's folder name. In each
// language folder (names of the locale shape, in code-point order), a folder that names a display
// of the catalog but is named the other way is to be renamed when nothing holds the right name
// yet, else merged into the folder that does: an item missing there moves, an item equal there
// (byte for byte, a folder as a whole tree) is removed, a different one stays where it was and
// keeps its folder. Hidden items count as items (a hidden file is never removed unless its
// counterpart holds the same bytes); only ".DS_Store" is junk, never compared or kept. A name
// from the catalog that isn't a single safe path segment is never made a folder: such a
// display's folders are left alone. A language folder, display folder or item that leads out of
// the root (Files::wayOut) is passed over, never followed, and named in `leadingOut`; an item
// passed over keeps its folder. Poster frames of moved videos are to follow them. Throws the file
// system's errors (a display folder that can't be listed).
TidyPlan planTidy(AssetKind kind, const std::filesystem::path& root, const AssetCatalog& catalog, bool ids);

// Takes the plan's steps in order, each judged again just before (a step whose paths now lead
// out of the root: Files::WriteError, target; a rename whose target has appeared: the file
// system's EEXIST), then carries the poster frames along (Frames::moved). Throws the file
// system's errors and those of Frames::moved, unchanged; what was done before a failure stays
// done.
void tidy(const TidyPlan& plan, const std::filesystem::path& root);

// The line that names a path below the root that leads out of it and is passed over:
// "<path> leads out of the repo, so it's left as it is".
std::string leadsOut(std::string_view path);

// A set of the plan's kind as the scan will find it once the plan is taken, for comparing before
// anything moves: the files the plan removes as copies are left out, and the rest are in the
// order the scan gives them after the moves. The files keep the paths where they lie now.
// A set of another kind, or one the plan doesn't touch, stays as it is.
void orderAsTidied(AssetSet& set, const TidyPlan& plan, const std::filesystem::path& root);

// Gives each file of the set the path the plan moved it to, once the plan is taken.
void moveAsTidied(AssetSet& set, const TidyPlan& plan);

// The folder, below `root`, that holds or is to hold `display`'s files of one language:
// "<kind folder>/<locale>/<name>". Among the language's folders that name a display of the same
// group and don't lead out of the root, the one named the way `ids` asks, else the first; with none, the name the display's
// folder would get. Nothing when the locale or that name isn't a single safe path segment (a
// name from the service never leads out of the kind's folder). Creates and moves nothing.
std::optional<std::string> folder(const AssetDisplay& display, AssetKind kind, std::string_view locale,
                                  const std::filesystem::path& root, const AssetCatalog& catalog, bool ids);

} // namespace morvu::Assets
