/*
 * Keeps the newest version heard during this run and compares it with the running one. It decides
 * once a day whether to show the update notice, using a small JSON file in the user's cache: `due`
 * reads it and `shown` writes it back. Fetches from the download host (newest version, release
 * notes, install script) are capped in size and time. It also formats the notice and update lines
 * and tells how the running binary was installed and how to update it.
 */
#include "MorvuCLI/Service/UpdateNotice.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

#include "MorvuCLI/Core/Address.h"
#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::UpdateNotice {
namespace {

// One per process; `hear` and `heard` both take its lock, so they may be called from any thread.
struct Heard {
    std::mutex lock;
    std::optional<std::string> version;
};

Heard& state() {
    static Heard heard;
    return heard;
}

// Empty segments are skipped and a segment that isn't wholly digits counts as 0: "1..2" gives {1,
// 2} and "2.0-beta" gives {2, 0}.
std::vector<std::uint64_t> parts(std::string_view version) {
    std::vector<std::uint64_t> out;
    while (!version.empty()) {
        auto dot = version.find('.');
        std::string_view part = version.substr(0, dot);
        if (!part.empty()) {
            std::uint64_t n = 0;
            auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
            if (error != std::errc() || end != part.data() + part.size()) n = 0;
            out.push_back(n);
        }
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

struct Seen {
    std::string day;
    std::optional<std::string> koala;
};

// Any read or decode failure gives nothing, as if the file had never been written. "day" is
// required; "koala" may be absent or null.
std::optional<Seen> readSeen(const std::filesystem::path& file) {
    try {
        auto parsed = JsonText::tryParse(Files::read(file));
        if (!parsed || !parsed->is_object() || !parsed->contains("day")) return std::nullopt;
        Seen seen;
        seen.day = decodeValue<std::string>(parsed->at("day"), "day");
        if (parsed->contains("koala")) seen.koala = decodeValue<std::optional<std::string>>(parsed->at("koala"), "koala");
        return seen;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The download host's files are small: a version, a few notes, a shell script.
constexpr std::size_t releaseFileCap = std::size_t{64} << 10;
// 1 MiB, sixteen times the cap on release files.
constexpr std::size_t installerCap = std::size_t{1} << 20;

// One GET from the download host, bounded in size and in time as a whole, not only while silent:
// it runs on the way out of ordinary commands, where a host dripping bytes must not hold them up.
Http::Answer fetch(const std::string& url, std::chrono::seconds idle, std::chrono::seconds total, std::size_t cap) {
    Http::Request request;
    request.url = url;
    request.timeout = idle;
    request.totalTimeout = total;
    // A body larger than `cap` isn't taken whole; the request's limits settle what happens then.
    request.maxBody = cap;
    // Straight from the host: no copy kept along the way may stand in for it.
    request.headers = {{"Cache-Control", "no-cache"}, {"User-Agent", "morvu-cli/" + std::string(CLI::version)}};
    return Http::send(request);
}

// The user's home folder from HOME, else from the password entry; nothing when neither names an
// absolute folder, so that no cache ends up relative to wherever the command runs.
std::optional<std::filesystem::path> homeFolder() {
    // A set but relative HOME gives nothing rather than falling back to the password entry; only
    // an unset or empty HOME falls back.
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (home[0] == '/') return std::filesystem::path(home);
        return std::nullopt;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return std::filesystem::path(entry->pw_dir);
    return std::nullopt;
}

// The build folder this binary came from, with symbolic links resolved.
const std::string& buildFolder() {
    // Worked out once, on first use. When canonicalizing fails the configured text is kept, and
    // trailing slashes are trimmed (a lone "/" stays) so isBuild can test for a '/' right after
    // it.
    static const std::string folder = [] {
        std::error_code failure;
        auto resolved = std::filesystem::weakly_canonical(MORVU_BUILD_DIR, failure);
        std::string text = failure ? std::string(MORVU_BUILD_DIR) : resolved.string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        return text;
    }();
    return folder;
}

} // namespace

// The last version heard replaces any earlier one.
void hear(std::string version) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.version = std::move(version);
}

std::optional<std::string> heard() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.version;
}

// Parts compare as numbers and a missing part counts as 0: "1.10" is newer than "1.9", and "1.2"
// is not newer than "1.2.0".
bool isNewer(std::string_view a, std::string_view b) {
    auto left = parts(a);
    auto right = parts(b);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::uint64_t x = i < left.size() ? left[i] : 0;
        std::uint64_t y = i < right.size() ? right[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

// Up to 32 characters, starting with a digit, using only ASCII letters, digits, '.', '+' and '-'.
// The text becomes part of download addresses in `notes`.
bool looksLikeVersion(std::string_view text) {
    if (text.empty() || text.size() > 32 || !isAsciiDigit(text.front())) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-';
    });
}

// A heard version counts only when it looks like a version and is strictly newer than
// CLI::version.
std::optional<std::string> newer() {
    auto version = heard();
    if (version && looksLikeVersion(*version) && isNewer(*version, CLI::version)) return version;
    return std::nullopt;
}

std::string cdn() {
    std::string base = MORVU_DOWNLOAD_URL_DEFAULT;
    // The environment's address replaces the default only when Address::isBase accepts it;
    // trailing slashes are trimmed so the "/" joins below give no doubled slash.
    if (const char* value = std::getenv("MORVU_DOWNLOAD_URL"); value && Address::isBase(value)) base = value;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// Any value other than "", "0" or "false" (compared in ASCII lower case) turns the notice off:
// CI=1 or CI=yes turns it off, CI=False doesn't.
bool isOff(const std::map<std::string, std::string>& environment) {
    auto turnsOff = [&](const char* name) {
        auto found = environment.find(name);
        if (found == environment.end()) return false;
        std::string value = Unicode::asciiLowered(found->second);
        return value != "" && value != "0" && value != "false";
    };
    return turnsOff("CI") || turnsOff("MORVU_NO_UPDATE_NOTIFIER");
}

// Only the two variables that matter are copied from the process environment.
bool isOff() {
    std::map<std::string, std::string> environment;
    for (const char* name : {"CI", "MORVU_NO_UPDATE_NOTIFIER"})
        if (const char* value = std::getenv(name)) environment[name] = value;
    return isOff(environment);
}

// The local date as YYYY-MM-DD from Clock::now, so the day turns at local midnight.
std::string today() {
    std::time_t now = std::chrono::system_clock::to_time_t(Clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// An empty path means there is nowhere to remember; `due` and `shown` both accept it.
std::filesystem::path seenFile() {
    std::filesystem::path caches;
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') caches = xdg;
    else if (auto home = homeFolder()) caches = *home / ".cache";
    else return {};
    return caches / "morvu" / "update-notice.json";
}

// Three answers: nothing when the notice was already shown today (whatever the version); false
// when koala equals the version; true when there is no file, it is unreadable, or it has no koala.
std::optional<bool> due(std::string_view version, std::string_view today, const std::filesystem::path& file) {
    if (file.empty()) return true;
    auto seen = readSeen(file);
    if (!seen) return true;
    if (seen->day == today) return std::nullopt;
    if (!seen->koala) return true;
    return *seen->koala != version;
}

void shown(std::string_view version, bool koala, std::string_view today, const std::filesystem::path& file) {
    if (file.empty()) return;
    auto old = readSeen(file);
    Json record = Json::object();
    record["day"] = std::string(today);
    // koala is replaced only when asked; otherwise the stored one is kept, and a missing or
    // unreadable file drops it.
    if (koala) record["koala"] = std::string(version);
    else if (old && old->koala) record["koala"] = *old->koala;
    try {
        std::error_code ignored;
        // Errors here are ignored; a write that then fails is caught below.
        std::filesystem::create_directories(file.parent_path(), ignored);
        Files::writeAtomically(file, JsonText::compact(record));
    } catch (const std::exception&) {
        // A notice that can't be remembered shows again next time; nothing worse.
    }
}

std::vector<std::string> notesFrom(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view line : Unicode::nonEmptyLines(text)) {
        // Checked at the top, so at most four notes are kept; lines that clean down to nothing
        // don't count toward the four. E.g. "+ Faster", "  ", "- Fix" give {"Faster", "Fix"}.
        if (out.size() == 4) break;
        line = Unicode::trimmed(line, Unicode::isBlank);
        // One leading "+ " or "- " is removed, since the notice adds its own marker.
        if (line.starts_with("+ ") || line.starts_with("- ")) line.remove_prefix(2);
        // Notes come from elsewhere: nothing in them may move the cursor or restyle the terminal,
        // and a tab inside one shows as one space, as in any line for people.
        std::string note = Unicode::onOneLine(line);
        if (!note.empty()) out.push_back(std::move(note));
    }
    return out;
}

std::vector<std::string> notes(std::string_view version) {
    if (!looksLikeVersion(version)) return {};
    std::string v(version);
    try {
        // Two seconds in all; a non-200 answer, a body that isn't UTF-8, or any thrown error
        // leaves the notice without notes.
        auto answer = fetch(cdn() + "/" + v + "/morvu-" + v + "-notes.txt", std::chrono::seconds(2),
                            std::chrono::seconds(2), releaseFileCap);
        if (answer.status != 200 || !Unicode::isValidUtf8(answer.body)) return {};
        return notesFrom(answer.body);
    } catch (const std::exception&) {
        return {};
    }
}

std::string newest() {
    std::string base = cdn();
    // Unlike `notes`, a failure here throws, naming the address that was tried.
    auto answer = fetch(base + "/latest.txt", std::chrono::seconds(15), std::chrono::seconds(15), releaseFileCap);
    if (answer.status == 200 && Unicode::isValidUtf8(answer.body)) {
        std::string_view version = Unicode::trimmed(answer.body, Unicode::isWhiteSpace);
        // The version names the notes' address, so only a version-like text is taken.
        if (looksLikeVersion(version)) return std::string(version);
    }
    throw CLIError(CLIError::Kind::failed, "Couldn't read morvu's newest version from " + base + "/latest.txt.");
}

std::vector<std::string> lines(std::string_view version, const std::vector<std::string>& notes, bool styled) {
    std::string headline = "morvu CLI " + std::string(version) + " is out (you have " + std::string(CLI::version) + ").";
    std::string update = "Update: " + std::string(command);
    std::vector<std::string> out;
    // Styled lines carry ANSI colour codes; plain ones get "UPDATE AVAILABLE:" and a "+ " marker.
    if (styled) {
        out.push_back("\x1b[1;30;43m UPDATE AVAILABLE \x1b[0m");
        out.push_back("\x1b[1;33m" + headline + "\x1b[0m");
        for (const auto& note : notes) out.push_back("\x1b[32m+\x1b[0m " + note);
        out.push_back("\x1b[1;33m" + update + "\x1b[0m");
    } else {
        out.push_back("UPDATE AVAILABLE:");
        out.push_back(headline);
        for (const auto& note : notes) out.push_back("+ " + note);
        out.push_back(update);
    }
    return out;
}

std::vector<std::string> updated(std::string_view from, std::string_view to, const std::vector<std::string>& notes,
                                 TextStyle style) {
    std::vector<std::string> out{
        style.line("\u2713 Updated morvu CLI from " + std::string(from) + " to " + std::string(to) + ".")};
    if (notes.empty()) return out;
    TextLayout::Lines items;
    for (const auto& note : notes) items.push_back(style.green("+") + " " + note);
    // The blank line between the headline and the section is added only when there are notes.
    out.emplace_back();
    for (auto& line : TextLayout::section("New in " + std::string(to), items, style)) out.push_back(std::move(line));
    return out;
}

std::string executablePath() {
    std::error_code failure;
    // /proc/self/exe gives the binary's own path where /proc exists.
    auto path = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        // Without /proc, the name the tool was started by, taken as a path.
        path = std::filesystem::weakly_canonical(std::filesystem::absolute(program_invocation_name, failure), failure);
    }
    return path.string();
}

// Any path with a Homebrew Cellar folder for morvu counts.
bool isHomebrew(std::string_view path) { return path.find("/Cellar/morvu/") != std::string_view::npos; }

bool isBuild(std::string_view path) {
    if (path.find("/.build/") != std::string_view::npos) return true;
    const std::string& folder = buildFolder();
    // Only paths strictly inside the build folder count: with folder "/src/b", "/src/b/morvu"
    // matches, while "/src/b" and "/src/bx/morvu" don't.
    return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/';
}

std::string installScript() { return cdn() + "/install.sh"; }

std::string installer() {
    // Generous for a slow line: a script is a few tens of KiB.
    auto answer = fetch(installScript(), std::chrono::seconds(15), std::chrono::seconds(60), installerCap);
    // A non-200 answer and an empty body are both reported as transport errors.
    if (answer.status != 200)
        throw Http::TransportError("The download host answered " + std::to_string(answer.status) + ".");
    if (answer.body.empty()) throw Http::TransportError("The download host sent an empty install script.");
    return std::move(answer.body);
}

std::string howTo(bool homebrew) {
    if (homebrew) return "brew upgrade morvu";
    std::string address = installScript();
    // Only https fetches the script that runs next; plain http only reaches this machine (tests).
    std::string scheme = Unicode::startsWithCaseless(address, "https://") ? "https" : "http";
    // --proto limits curl to the same scheme, and the address is quoted as one shell word.
    return "curl --proto '=" + scheme + "' -fsSL " + Format::shellWord(address) + " | sh";
}

} // namespace morvu::UpdateNotice
