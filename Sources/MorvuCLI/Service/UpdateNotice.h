#pragma once
// Newer releases of the tool, as the service announces them. Any service answer may name the
// newest release in its App-Update-Available header; the client records it here, and the
// notice after the command and the "too old" refusal read it back.
//
// The rest serves the notice (at most once a local day, with the mascot the first time a version
// is announced) and `morvu update`: the download host's newest version and release notes, and
// how the running tool was installed.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::UpdateNotice {

// Records the version the service named, replacing any earlier one. Safe from any thread.
void hear(std::string version);
// The version the service last named during this run, if any.
std::optional<std::string> heard();

// Whether dotted version `a` is newer than `b`: parts compared as whole numbers, a missing or
// non-numeric part counting as 0, so 1.2 and 1.2.0 are the same version.
bool isNewer(std::string_view a, std::string_view b);
// Whether the text can stand for a version: 1 to 32 of letters, digits, ".", "+" and "-",
// starting with a digit. Versions become part of download addresses, so nothing else is used.
bool looksLikeVersion(std::string_view text);
// The heard version when it looks like a version and is newer than this tool's own.
std::optional<std::string> newer();

// The command that updates the tool, as the notice and the refusals name it.
inline constexpr std::string_view command = "morvu update";
// The product web site's domain name, whose install script installs the tool.
inline constexpr std::string_view site = "morvu.example";

// The download host's base address (its path ends in /cli), without a final "/":
// MORVU_DOWNLOAD_URL when it passes Address::isBase (https, or http to this machine for tests);
// else the built-in one.
std::string cdn();

// Whether these environment variables turn the notice off: CI, else MORVU_NO_UPDATE_NOTIFIER, set
// to anything but "", "0" or "false" in any letter case. Values are not trimmed.
bool isOff(const std::map<std::string, std::string>& environment);
// The same test on this process's environment.
bool isOff();

// Today's local calendar day, "YYYY-MM-DD".
std::string today();
// The seen file: morvu/update-notice.json in $XDG_CACHE_HOME, else in ~/.cache. An empty path
// when there is no absolute caches or home folder (no HOME and no password entry): then no file
// is kept, rather than one in whatever folder the command runs in.
std::filesystem::path seenFile();

// Whether the notice for `version` is due on `today`: nothing when it was shown that day
// already; true when the mascot should peek in (never drawn for this version), false when not.
// Without a file (an empty path) it is always due.
std::optional<bool> due(std::string_view version, std::string_view today, const std::filesystem::path& file);
// Records that the notice for `version` was shown today, with the mascot or without (then the
// version whose mascot was drawn before stays recorded). Failures are ignored; an empty path
// records nothing.
void shown(std::string_view version, bool koala, std::string_view today, const std::filesystem::path& file);

// Up to four notes of the release notes: one per non-empty line, trimmed, without a leading
// "+ " or "- ", control characters removed.
std::vector<std::string> notesFrom(std::string_view text);
// The release notes of `version` from the download host (2 s in all, 64 KiB at most); empty
// when they can't be had.
std::vector<std::string> notes(std::string_view version);
// The newest version from the download host (15 s in all, 64 KiB at most). Throws CLIError when
// the host answers with no version, Http::TransportError when it can't be reached or its answer
// is too large.
std::string newest();

// The notice's lines for a version and its notes, with their own colours or plain.
std::vector<std::string> lines(std::string_view version, const std::vector<std::string>& notes, bool styled);
// The report of a finished update from one version to another.
std::vector<std::string> updated(std::string_view from, std::string_view to, const std::vector<std::string>& notes,
                                 TextStyle style);

// The running tool's file, symbolic links resolved.
std::string executablePath();
// Installed by Homebrew: the path runs through a Cellar/morvu folder.
bool isHomebrew(std::string_view path);
// Built from the source tree: the path lies inside the build folder this binary was built in.
bool isBuild(std::string_view path);
// The address of the install script, on the download host.
std::string installScript();
// The install script's bytes, fetched whole before anything runs them (1 MiB and 60 s at most).
// Throws Http::TransportError, with the reason in a short sentence, when it can't be had whole:
// no answer, a status other than 200, an empty script, one too large, a transfer cut off.
std::string installer();
// The command line that updates a Homebrew install, or one made by the install script. For the
// script it is what a person would type; the update itself fetches the script with `installer`
// and hands the bytes to /bin/sh, so nothing runs unless the whole script arrived.
std::string howTo(bool homebrew);

} // namespace morvu::UpdateNotice
