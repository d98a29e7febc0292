#include "MorvuCLI/Kit/FlagScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::FlagScan {
namespace flagscan_detail {

constexpr std::string_view literalPattern =
    R"re(MorvuFlags\s*\.\s*(?:isOn|string|number|int|value|force)\s*\(\s*"([^"\\\n]+)")re";
constexpr std::string_view declarationPattern = R"((?:enum|extension)\s+(\w+)\s*:\s*([^{]*)\{)";
constexpr std::string_view enumerationPattern = R"(enum\s+(\w+)\s*:\s*([^{]*)\{)";

// A pattern compiled once, with Unicode classes, JIT-compiled where the platform allows.
class Pattern {
public:
    explicit Pattern(std::string_view pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_UTF | PCRE2_UCP | PCRE2_NO_UTF_CHECK, &error, &offset, nullptr);
        if (code_) pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    }
    ~Pattern() { pcre2_code_free(code_); }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    struct Match {
        std::size_t start = 0, end = 0;
        std::size_t groupStart[2] = {0, 0}, groupEnd[2] = {0, 0};
    };

    // Every non-overlapping match from left to right. The text is valid UTF-8 (checked on reading).
    void each(std::string_view text, const std::function<void(const Match&)>& found) const {
        if (!code_) return;
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        std::size_t from = 0;
        while (from <= text.size()) {
            int rc = pcre2_match(code_, subject, text.size(), from, PCRE2_NO_UTF_CHECK, data.get(), nullptr);
            if (rc < 0) return; // no match, or a limit: the scan ends without failing
            const PCRE2_SIZE* at = pcre2_get_ovector_pointer(data.get());
            Match m;
            m.start = at[0];
            m.end = at[1];
            for (int g = 0; g < 2 && g + 1 < rc; ++g) {
                if (at[2 * (g + 1)] == PCRE2_UNSET) continue;
                m.groupStart[g] = at[2 * (g + 1)];
                m.groupEnd[g] = at[2 * (g + 1) + 1];
            }
            found(m);
            from = m.end > m.start ? m.end : m.end + 1;
        }
    }

private:
    pcre2_code* code_ = nullptr;
};

const Pattern& literal() {
    static const Pattern p(literalPattern);
    return p;
}
const Pattern& declaration() {
    static const Pattern p(declarationPattern);
    return p;
}
const Pattern& enumeration() {
    static const Pattern p(enumerationPattern);
    return p;
}

// The code point at `i` and its length; a stray byte reads as itself, one byte long.
std::pair<char32_t, std::size_t> at(std::string_view text, std::size_t i) {
    int32_t offset = static_cast<int32_t>(i);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), c);
    if (c < 0) return {static_cast<unsigned char>(text[i]), 1};
    return {static_cast<char32_t>(c), static_cast<std::size_t>(offset) - i};
}

// The code point that ends just before `i`.
char32_t before(std::string_view text, std::size_t i) {
    int32_t offset = static_cast<int32_t>(i);
    UChar32 c = 0;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, offset, c);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

bool isNameCharacter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::size_t findFrom(std::string_view text, std::string_view what, std::size_t from) {
    return from > text.size() ? std::string_view::npos : text.find(what, from);
}

// Comparison key: the NFC form's bytes, whose order is that of the code points.
std::string sortKey(const std::string& key) {
    if (Unicode::isAscii(key)) return key;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return key;
    icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(key), status);
    if (U_FAILURE(status)) return key;
    std::string out;
    normal.toUTF8String(out);
    return out;
}

// The lines of one text, for many positions: each is found by a binary search over the line
// ends, where counting from the top for every key made a source of many keys quadratic.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
            ends_.push_back(at);
    }

    // The same as FlagScan::line.
    std::int64_t line(std::size_t position) const {
        return 1 + static_cast<std::int64_t>(std::lower_bound(ends_.begin(), ends_.end(), position) - ends_.begin());
    }

private:
    std::vector<std::size_t> ends_;
};

// Keeps the first read of each key, in visiting order.
struct Recorder {
    std::unordered_set<std::string> seen;
    std::vector<FlagRead> reads;

    void source(const std::string& path, const std::string& cleanText,
                const std::set<std::string, std::less<>>& names) {
        const LineIndex lines(cleanText);
        auto record = [&](const std::vector<FoundKey>& found) {
            for (const auto& f : found)
                if (seen.insert(f.key).second) reads.push_back(FlagRead{f.key, path, lines.line(f.position)});
        };
        record(literalReads(cleanText));
        record(enumCases(cleanText, names));
    }

    std::vector<FlagRead> sorted() && {
        std::vector<std::pair<std::string, FlagRead>> keyed;
        keyed.reserve(reads.size());
        for (auto& r : reads) keyed.emplace_back(sortKey(r.key), std::move(r));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<FlagRead> out;
        out.reserve(keyed.size());
        for (auto& k : keyed) out.push_back(std::move(k.second));
        return out;
    }
};

std::set<std::string, std::less<>> conformingNames(const std::vector<Source>& cleanFlagSources) {
    std::set<std::string, std::less<>> names;
    for (const auto& s : cleanFlagSources) {
        std::string_view text = s.text;
        declaration().each(text, [&](const Pattern::Match& m) {
            std::string_view clause = text.substr(m.groupStart[1], m.groupEnd[1] - m.groupStart[1]);
            if (clauseNames(clause, "MorvuFlag"))
                names.emplace(text.substr(m.groupStart[0], m.groupEnd[0] - m.groupStart[0]));
        });
    }
    return names;
}

bool declaresOneOf(std::string_view rawText, const std::set<std::string, std::less<>>& names) {
    if (rawText.find("enum ") == std::string_view::npos) return false;
    for (const auto& name : names)
        if (rawText.find("enum " + name) != std::string_view::npos) return true;
    return false;
}

// The scan over flag sources (already without comments) and other sources, given lazily so that
// a folder walk need not keep the texts that turn out not to matter.
std::vector<FlagRead> scan(const std::vector<Source>& cleanFlagSources, std::size_t otherCount,
                           const std::function<std::optional<Source>(std::size_t)>& other) {
    auto names = conformingNames(cleanFlagSources);
    Recorder recorder;
    for (const auto& s : cleanFlagSources) recorder.source(s.path, s.text, names);
    if (!names.empty()) {
        for (std::size_t i = 0; i < otherCount; ++i) {
            auto source = other(i);
            if (!source || !declaresOneOf(source->text, names)) continue;
            recorder.source(source->path, withoutComments(source->text), names);
        }
    }
    return std::move(recorder).sorted();
}

bool isHidden(std::string_view name) { return !name.empty() && name.front() == '.'; }

bool hasExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() + 1 && name.ends_with(extension) &&
           name[name.size() - extension.size() - 1] == '.';
}

bool isSkipped(std::string_view name) {
    return std::find(Project::skipped.begin(), Project::skipped.end(), name) != Project::skipped.end();
}

// The whole file when it is a regular file (links followed); a FIFO, a device or a folder
// is never opened for reading, so a hostile tree can't block or flood the scan.
// Files larger than this are passed over: no hand-written Swift source comes near it, and a
// generated one would cost its whole size in memory for nothing.
constexpr off_t largestSource = off_t{64} << 20;

// The file `name` names, relative to the open folder `dir` (or AT_FDCWD), when it is a regular
// file: a FIFO or device named like a source is never read.
std::optional<std::string> readRegularAt(int dir, const char* name) {
    int fd = ::openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestSource) return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(largestSource)) return std::nullopt; // it grew
    }
    return text;
}

enum class Kind { folder, file, other };

Kind kindOf(const std::string& path, unsigned char type) {
    struct stat info {};
    if (type == DT_DIR) return Kind::folder;
    if (type == DT_REG) return Kind::file;
    if (type == DT_LNK) {
        // A link to a folder is not followed; a link to a file is read through.
        if (::stat(path.c_str(), &info) != 0) return Kind::other;
        return S_ISDIR(info.st_mode) ? Kind::other : Kind::file;
    }
    if (type != DT_UNKNOWN) return Kind::file; // a FIFO or device: refused when opened
    if (::lstat(path.c_str(), &info) != 0) return Kind::other;
    if (S_ISDIR(info.st_mode)) return Kind::folder;
    if (S_ISLNK(info.st_mode)) {
        if (::stat(path.c_str(), &info) != 0) return Kind::other;
        return S_ISDIR(info.st_mode) ? Kind::other : Kind::file;
    }
    return Kind::file;
}

struct Entry {
    std::string name;
    unsigned char type;
};

// A folder's entries in the file system's order; the folder is closed before any is visited,
// so deep trees don't hold a descriptor per level.
std::optional<std::vector<Entry>> entriesOf(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::vector<Entry> entries;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(Entry{std::string(name), e->d_type});
    }
    ::closedir(dir);
    return entries;
}

// One folder of the walk: its Swift files with what reading them found, and its subfolders in
// the order the file system lists them.
struct WalkedFolder {
    std::string full, relative;
    struct File {
        std::string relative, name;
        std::optional<Source> flags; // the text mentions the SDK
        bool candidate = false;      // it may declare an enumeration
    };
    std::vector<File> files;
    std::vector<std::size_t> subfolders; // indices into the walk's folders
};

// Walks the tree on a few threads, a folder at a time: a thread lists a folder, hands its
// subfolders to the others and reads the folder's Swift files relative to it (so no path is
// looked up again from the root for every file). Opening and reading files is most of a scan's
// time, and the walk overlaps it. The folders come back in a deque: folder 0 is the root.
class Walk {
public:
    explicit Walk(std::string root) { folders_.push_back(WalkedFolder{std::move(root), "", {}, {}}); }

    std::deque<WalkedFolder> run() {
        const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
        queue_.push_back(0);
        pending_ = 1;
        {
            std::vector<std::jthread> pool;
            for (std::size_t t = 1; t < threads; ++t) pool.emplace_back([this] { work(); });
            work();
        }
        if (failure_) std::rethrow_exception(failure_);
        return std::move(folders_);
    }

private:
    void work() {
        for (;;) {
            WalkedFolder* folder = nullptr;
            {
                std::unique_lock lock(lock_);
                ready_.wait(lock, [this] { return !queue_.empty() || pending_ == 0; });
                if (queue_.empty()) return;
                folder = &folders_[queue_.back()];
                queue_.pop_back();
            }
            try {
                visit(*folder);
            } catch (...) {
                std::lock_guard lock(lock_);
                if (!failure_) failure_ = std::current_exception();
            }
            std::lock_guard lock(lock_);
            if (--pending_ == 0) ready_.notify_all();
        }
    }

    void visit(WalkedFolder& folder) {
        auto entries = entriesOf(folder.full);
        if (!entries) return;
        auto join = [&](const std::string& name) { return folder.full == "/" ? "/" + name : folder.full + "/" + name; };
        for (const auto& entry : *entries) {
            const std::string& name = entry.name;
            if (isHidden(name) || isSkipped(name) || hasExtension(name, "xcodeproj")) continue;
            std::string relative = folder.relative.empty() ? name : folder.relative + "/" + name;
            Kind kind = kindOf(join(name), entry.type);
            if (kind == Kind::folder) {
                std::lock_guard lock(lock_);
                if (failure_) return;
                folder.subfolders.push_back(folders_.size());
                queue_.push_back(folders_.size());
                folders_.push_back(WalkedFolder{join(name), std::move(relative), {}, {}});
                ++pending_;
                ready_.notify_one();
            } else if (kind == Kind::file && hasExtension(name, "swift")) {
                folder.files.push_back(WalkedFolder::File{std::move(relative), name, std::nullopt, false});
            }
        }
        if (folder.files.empty()) return;
        // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
        int dir = ::open(folder.full.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0) return;
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{dir};
        for (auto& file : folder.files) {
            auto text = readRegularAt(dir, file.name.c_str());
            if (!text) continue;
            if (text->find("MorvuFlag") != std::string::npos) {
                if (Unicode::isValidUtf8(*text)) file.flags = Source{file.relative, withoutComments(*text)};
            } else if (text->find("enum ") != std::string::npos) {
                file.candidate = true;
            }
        }
    }

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<WalkedFolder> folders_; // grows at the back only, so references stay valid
    std::vector<std::size_t> queue_;
    std::size_t pending_ = 0; // folders queued or being visited
    std::exception_ptr failure_;
};

} // namespace flagscan_detail

using namespace flagscan_detail;

std::vector<FlagRead> reads(const std::filesystem::path& folder) {
    std::string root = folder.lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) root = ".";

    std::deque<WalkedFolder> folders = Walk(root).run();

    // The order a single depth-first pass gives, whichever thread read what: a folder's own files,
    // then each subfolder in the order it was listed. It decides which read of a key comes first.
    std::vector<Source> flagSources; // kept whole: they mention the SDK
    std::vector<std::string> candidates; // may declare an enumeration: re-read later if needed
    std::vector<std::size_t> stack{0};
    while (!stack.empty()) {
        WalkedFolder& at = folders[stack.back()];
        stack.pop_back();
        for (auto& file : at.files) {
            if (file.flags) flagSources.push_back(std::move(*file.flags));
            else if (file.candidate) candidates.push_back(std::move(file.relative));
        }
        stack.insert(stack.end(), at.subfolders.rbegin(), at.subfolders.rend());
    }
    folders.clear();

    return scan(flagSources, candidates.size(), [&](std::size_t i) -> std::optional<Source> {
        auto text = readRegularAt(AT_FDCWD, (root == "/" ? "/" : root + "/").append(candidates[i]).c_str());
        if (!text || !Unicode::isValidUtf8(*text)) return std::nullopt;
        return Source{candidates[i], std::move(*text)};
    });
}

std::vector<FlagRead> reads(const std::vector<Source>& sources) {
    std::vector<Source> flagSources;
    std::vector<const Source*> others;
    for (const auto& s : sources) {
        if (s.text.find("MorvuFlag") != std::string::npos)
            flagSources.push_back(Source{s.path, withoutComments(s.text)});
        else
            others.push_back(&s);
    }
    return scan(flagSources, others.size(), [&](std::size_t i) -> std::optional<Source> { return *others[i]; });
}

std::string withoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') out.push_back('\n');
            else if ((c & 0xC0) != 0x80) out.push_back(' '); // one space a character
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with("//")) {
            std::size_t end = text.find('\n', i);
            if (end == std::string_view::npos) end = text.size();
            blank(i, end);
            i = end;
        } else if (rest.starts_with("/*")) {
            std::size_t close = text.find("*/", i + 1);
            std::size_t end = close == std::string_view::npos ? text.size() : close + 2;
            blank(i, end);
            i = end;
        } else if (rest.starts_with("\"")) {
            std::size_t end = endOfString(i, text);
            out.append(text.substr(i, end - i));
            i = end;
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

std::size_t endOfString(std::size_t at, std::string_view text) {
    if (text.substr(at).starts_with("\"\"\"")) {
        std::size_t close = findFrom(text, "\"\"\"", at + 3);
        return close == std::string_view::npos ? text.size() : close + 3;
    }
    std::size_t i = at + 1;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"' || c == '\n') return i + 1;
        i += c == '\\' ? 2 : 1;
    }
    return text.size();
}

std::vector<FoundKey> literalReads(std::string_view text) {
    std::vector<FoundKey> found;
    literal().each(text, [&](const Pattern::Match& m) {
        found.push_back(FoundKey{std::string(text.substr(m.groupStart[0], m.groupEnd[0] - m.groupStart[0])), m.start});
    });
    return found;
}

bool clauseNames(std::string_view clause, std::string_view type) {
    auto isSpace = [](char32_t c) { return Unicode::isWhiteSpace(c); };
    std::size_t from = 0;
    while (from <= clause.size()) {
        std::size_t comma = clause.find(',', from);
        std::string_view entry = clause.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        from = comma == std::string_view::npos ? clause.size() + 1 : comma + 1;
        if (entry.empty()) continue;
        // The first non-empty part before a "<".
        std::size_t start = 0;
        while (start < entry.size() && entry[start] == '<') ++start;
        std::string_view part = entry.substr(start, entry.find('<', start) - start);
        if (part.empty()) continue;
        if (Unicode::trimmed(part, isSpace) == type) return true;
    }
    return false;
}

std::vector<FoundKey> enumCases(std::string_view text, const std::set<std::string, std::less<>>& names) {
    std::vector<FoundKey> found;
    if (names.empty()) return found;
    enumeration().each(text, [&](const Pattern::Match& m) {
        std::string_view name = text.substr(m.groupStart[0], m.groupEnd[0] - m.groupStart[0]);
        std::string_view clause = text.substr(m.groupStart[1], m.groupEnd[1] - m.groupStart[1]);
        if (names.find(name) == names.end() || !clauseNames(clause, "String")) return;
        auto keys = cases(m.end, text);
        found.insert(found.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
    });
    return found;
}

std::vector<FoundKey> cases(std::size_t inBodyAfter, std::string_view text) {
    std::vector<FoundKey> found;
    int depth = 1;
    std::size_t i = inBodyAfter;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            i = endOfString(i, text);
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 1) break;
        } else if (depth == 1 && c == 'c' && text.substr(i, 4) == "case" && i + 4 < text.size() &&
                   (i == 0 || !isNameCharacter(before(text, i))) && Unicode::isWhiteSpace(at(text, i + 4).first)) {
            auto declaration = caseKeys(i + 4, text);
            for (auto& key : declaration.keys) found.push_back(FoundKey{std::move(key), i});
            i = std::max(declaration.stop, i + 4);
            continue;
        }
        ++i;
    }
    return found;
}

CaseKeys caseKeys(std::size_t from, std::string_view text) {
    CaseKeys result;
    std::size_t i = from;
    auto skipBlanks = [&] {
        while (i < text.size() && isSpaceOrTab(text[i])) ++i;
    };
    for (;;) {
        skipBlanks();
        bool backtick = i < text.size() && text[i] == '`';
        if (backtick) ++i;
        std::size_t nameStart = i;
        while (i < text.size()) {
            auto [c, length] = at(text, i);
            if (!isNameCharacter(c)) break;
            i += length;
        }
        std::string_view name = text.substr(nameStart, i - nameStart);
        if (backtick && i < text.size() && text[i] == '`') ++i;
        if (name.empty()) break;
        skipBlanks();
        if (i < text.size() && text[i] == '=') {
            ++i;
            skipBlanks();
            if (i >= text.size() || text[i] != '"') break; // another kind of raw value
            std::size_t end = endOfString(i, text);
            if (end > i + 1 && text[end - 1] == '"') result.keys.emplace_back(text.substr(i + 1, end - i - 2));
            i = end;
        } else {
            result.keys.emplace_back(name);
        }
        skipBlanks();
        if (i >= text.size() || text[i] != ',') break;
        ++i;
        while (i < text.size()) {
            auto [c, length] = at(text, i);
            if (!Unicode::isWhiteSpace(c)) break;
            i += length;
        }
    }
    result.stop = i;
    return result;
}

std::int64_t line(std::size_t position, std::string_view text) {
    position = std::min(position, text.size());
    return 1 + static_cast<std::int64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

} // namespace morvu::FlagScan
