#pragma once
// The poster-frames file of a video kind, "<kind folder>/frames.json": for each video, by its path
// below the kind's folder ("en-US/iPhone 6.9/01.mov"), the frame App Store Connect shows as its
// poster, as a timecode "HH:MM:SS:FF". A video without an entry gets the frame Apple chooses; the
// file is never required.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"

namespace morvu::Frames {

// Whether the text is a poster frame: four fields of two ASCII digits split at ":", minutes and
// seconds at most 59 (hours and frames 00 to 99). "00:00:05:00" is one; "0:00:05:00",
// "00:60:00:00" and "00:00:05:0a" are not.
bool isFrame(std::string_view text);

using FrameMap = std::map<std::string, std::string>; // video path -> poster frame

// The entry of `frames` for the video at `key`: the one keyed exactly so, else the first, in key
// order, whose key is canonically the same text. A name copied from a Mac often holds é as e and
// a combining accent, while an editor writes the single character: either form finds the other.
FrameMap::const_iterator entryFor(const FrameMap& frames, std::string_view key);

// Where `write` and `moved` keep the kind's file below the repository root:
// "metadata/" + the kind's command word + "/frames.json".
std::string path(AssetKind kind);

struct Reading {
    std::map<std::string, std::string> frames; // video path -> poster frame; only good entries
    std::vector<std::string> problems;         // full sentences, for the scan to report
};

// The frames of the kind's folder as Assets::folder finds it below `root`. Nothing for
// screenshots, for a kind without a folder and for a missing or unreadable file. A file that
// isn't an object of texts gives no frames and one problem naming it; each entry whose value
// isn't a poster frame gives a problem (in key order) and is left out. Fails only for a file
// that isn't a regular file: Files::notRegularFile, naming it.
Reading read(AssetKind kind, const std::filesystem::path& root);

// Judges the kind's file at `path` as `write` and `moved` would before changing it, and changes
// nothing: a file that is there but can't be read throws the reading's error, one that isn't an
// object of texts CLIError failed, naming the file. A missing file passes. For a command that
// checks every file it relies on before it moves, removes or writes anything.
void check(AssetKind kind, const std::filesystem::path& root);

// Records what a pull brought down in the kind's file at `path`: drops every entry below one of
// the `replacing` folders (paths below the kind's folder, "en-US/iPhone 6.9"), adds `frames`
// over what is left, and writes the result, or removes the file when nothing is left. The write
// is whole or nothing and stays inside `root`; the kind's folder must exist. A file that is there
// but isn't an object of texts is never replaced: CLIError failed, naming the file, and nothing
// changes. Otherwise throws what writing or removing the file throws.
void write(const std::map<std::string, std::string>& frames, const std::vector<std::string>& replacing,
           AssetKind kind, const std::filesystem::path& root);

// Carries poster frames along when tidying moves videos: `moves` maps an old video path to its new
// one. An old path's entry (entryFor) goes to the new path unless that one has an entry already,
// which then stays. The file is written only when some old path had an entry; without moves, or
// without a file, nothing is read or written. A file that isn't an object of texts: CLIError failed, naming
// the file, and nothing changes.
void moved(const std::map<std::string, std::string>& moves, AssetKind kind, const std::filesystem::path& root);

} // namespace morvu::Frames
