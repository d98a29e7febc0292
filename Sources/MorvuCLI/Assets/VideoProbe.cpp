#include "MorvuCLI/Assets/VideoProbe.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <MediaInfo/MediaInfo_Const.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Core/RuntimeLibrary.h"

namespace morvu::VideoProbe {

namespace video_probe_detail {

namespace MI = MediaInfoLib;

// The reader's C interface, which its library exports under these names: a handle, and text as
// wide characters.
struct Calls {
    void* (*make)();
    void (*free)(void*);
    const wchar_t* (*option)(void*, const wchar_t*, const wchar_t*);
    std::size_t (*bufferInit)(void*, std::uint64_t size, std::uint64_t offset);
    std::size_t (*bufferContinue)(void*, const unsigned char*, std::size_t);
    std::uint64_t (*bufferGoToGet)(void*);
    std::size_t (*bufferFinalize)(void*);
    const wchar_t* (*get)(void*, MI::stream_t, std::size_t number, const wchar_t* name, MI::info_t kind,
                          MI::info_t search);
    std::size_t (*count)(void*, MI::stream_t, std::size_t number);
};

// Loaded by the first probe: only the commands that look at videos pay for the reader and the
// many libraries it stands on.
const Calls& calls() {
    static const Calls loaded = [] {
        RuntimeLibrary library("libmediainfo.so.0", "libmediainfo0v5", "to read videos");
        Calls c{};
        library.bind(c.make, "MediaInfo_New");
        library.bind(c.free, "MediaInfo_Delete");
        library.bind(c.option, "MediaInfo_Option");
        library.bind(c.bufferInit, "MediaInfo_Open_Buffer_Init");
        library.bind(c.bufferContinue, "MediaInfo_Open_Buffer_Continue");
        library.bind(c.bufferGoToGet, "MediaInfo_Open_Buffer_Continue_GoTo_Get");
        library.bind(c.bufferFinalize, "MediaInfo_Open_Buffer_Finalize");
        library.bind(c.get, "MediaInfo_Get");
        library.bind(c.count, "MediaInfo_Count_Get");
        return c;
    }();
    return loaded;
}

// One reader, over the C interface, with the calls this probe makes. Each holds its own state.
class Reader {
public:
    Reader() : calls_(calls()), handle_(calls_.make()) {
        if (!handle_) throw std::bad_alloc();
    }
    ~Reader() { calls_.free(handle_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void option(const wchar_t* name, const wchar_t* value) { calls_.option(handle_, name, value); }
    // Starts (or restarts) reading the file of `size` bytes at `offset`.
    void start(std::uint64_t size, std::uint64_t offset) { calls_.bufferInit(handle_, size, offset); }
    // Hands over the next bytes; gives the reader's state bits (0x08: it needs nothing more).
    std::size_t take(const unsigned char* bytes, std::size_t size) { return calls_.bufferContinue(handle_, bytes, size); }
    // Where the reader wants to go on reading; all bits set when it reads on where it is.
    std::uint64_t wanted() { return calls_.bufferGoToGet(handle_); }
    void finish() { calls_.bufferFinalize(handle_); }
    // The first stream of a kind's field as text; empty when the stream or the field isn't there.
    std::wstring field(MI::stream_t kind, const wchar_t* name) {
        const wchar_t* text = calls_.get(handle_, kind, 0, name, MI::Info_Text, MI::Info_Name);
        return text ? std::wstring(text) : std::wstring();
    }
    // The number of streams of a kind.
    std::size_t count(MI::stream_t kind) { return calls_.count(handle_, kind, static_cast<std::size_t>(-1)); }

private:
    const Calls& calls_;
    void* handle_;
};

// The file is fed to the reader by us rather than opened by it by name: the reader turns a name
// into bytes through the C locale, which would lose any name outside ASCII, and here a FIFO or a
// device at the path is never opened.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// The bytes fed at a time.
constexpr std::size_t chunk = std::size_t{256} << 10;

// Feeds the file to the reader wherever it asks to look, until it says it has all it needs.
// False when the file can't be opened or read at all.
bool feed(Reader& reader, const std::filesystem::path& file) {
    OpenFile open;
    do {
        open.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (open.fd < 0 && errno == EINTR);
    if (open.fd < 0) return false;
    struct stat info {};
    if (::fstat(open.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[chunk]);
    reader.start(size, 0);
    std::uint64_t at = 0;
    // A reader that keeps asking for places it has seen is cut off after reading the file a few times over.
    std::uint64_t budget = 4 * size + 4 * chunk;
    for (;;) {
        ssize_t n = ::pread(open.fd, buffer.get(), chunk, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) break;
        std::size_t status = reader.take(buffer.get(), static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
        if (static_cast<std::uint64_t>(n) >= budget) break;
        budget -= static_cast<std::uint64_t>(n);
        if (status & 0x08) break; // finalized: it needs nothing more
        std::uint64_t wanted = reader.wanted();
        if (wanted != static_cast<std::uint64_t>(-1)) {
            if (wanted >= size) break;
            at = wanted;
            reader.start(size, at);
        }
    }
    reader.finish();
    return true;
}

std::optional<double> number(const std::wstring& text) {
    if (text.empty()) return std::nullopt;
    wchar_t* end = nullptr;
    double value = std::wcstod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    return value;
}

std::optional<double> field(Reader& reader, MI::stream_t kind, const wchar_t* name) {
    return number(reader.field(kind, name));
}

// The nominal rate: the exact fraction where the reader gives one (30000/1001), else its decimal.
double frameRate(Reader& reader) {
    auto num = field(reader, MI::Stream_Video, L"FrameRate_Num");
    auto den = field(reader, MI::Stream_Video, L"FrameRate_Den");
    if (num && den && std::isfinite(*num) && std::isfinite(*den) && *num > 0 && *den > 0) return *num / *den;
    for (const wchar_t* name : {L"FrameRate", L"FrameRate_Nominal", L"FrameRate_Original"}) {
        auto rate = field(reader, MI::Stream_Video, name);
        if (rate && std::isfinite(*rate) && *rate > 0) return *rate;
    }
    return 0;
}

// The track's size turned by its transform, w' = a·w + c·h and h' = b·w + d·h, with the rotation
// matrix of the track's angle (the translation plays no part); rounded half away from zero.
std::int64_t turned(double value) { return static_cast<std::int64_t>(std::llround(std::fabs(value))); }

// The probe itself, in this process.
std::optional<VideoFacts> here(const std::filesystem::path& file) {
    Reader reader;
    // Headers only: the reader is not to look into the media data for what the headers say.
    reader.option(L"ParseSpeed", L"0");
    if (!feed(reader, file)) return std::nullopt;

    // The file's length; the reader gives none for a zero time scale.
    auto duration = field(reader, MI::Stream_General, L"Duration"); // milliseconds
    if (!duration || !std::isfinite(*duration) || *duration <= 0) return std::nullopt;
    if (reader.count(MI::Stream_Video) == 0) return std::nullopt;

    auto width = field(reader, MI::Stream_Video, L"Width");
    auto height = field(reader, MI::Stream_Video, L"Height");
    if (!width || !height || !std::isfinite(*width) || !std::isfinite(*height) || *width <= 0 || *height <= 0)
        return std::nullopt;
    double angle = field(reader, MI::Stream_Video, L"Rotation").value_or(0);
    if (!std::isfinite(angle)) angle = 0;
    const double radians = angle * M_PI / 180.0;
    // A quarter or three quarters of a turn is exact, so the sizes swap without rounding noise.
    double a = std::cos(radians), b = std::sin(radians);
    if (std::fmod(std::fabs(angle), 90.0) == 0) {
        a = std::round(a);
        b = std::round(b);
    }
    const double c = -b, d = a;

    VideoFacts facts;
    facts.width = turned(a * *width + c * *height);
    facts.height = turned(b * *width + d * *height);
    facts.seconds = *duration / 1000.0;
    facts.fps = frameRate(reader);
    facts.audio = reader.count(MI::Stream_Audio) > 0;
    return facts;
}

// The answer a probing process writes for each file: "video", the width, height, length in
// seconds, frame rate and 1 or 0 for sound; "none" for a file that holds no video it can read;
// "missing" when the reader's library can't be loaded. A line each. Numbers are written so that
// they read back exactly, whatever the locale.
constexpr std::string_view noneAnswer = "none";
constexpr std::string_view missingAnswer = "missing";

std::string answerText(const std::optional<VideoFacts>& facts) {
    if (!facts) return std::string(noneAnswer);
    std::string text = "video";
    auto put = [&text](auto value) {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        text += ' ';
        if (error == std::errc()) text.append(buffer, end);
    };
    put(facts->width);
    put(facts->height);
    put(facts->seconds);
    put(facts->fps);
    put(facts->audio ? 1 : 0);
    return text;
}

// The facts of an answer; nothing for "none" and for anything that isn't a whole answer.
std::optional<VideoFacts> readAnswer(std::string_view text) {
    constexpr std::string_view head = "video ";
    if (!text.starts_with(head)) return std::nullopt;
    const char* at = text.data() + head.size();
    const char* end = text.data() + text.size();
    auto take = [&](auto& value) {
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc()) return false;
        at = next;
        if (at < end && *at == ' ') ++at;
        return true;
    };
    VideoFacts facts;
    int audio = 0;
    if (!take(facts.width) || !take(facts.height) || !take(facts.seconds) || !take(facts.fps) || !take(audio) ||
        at != end || (audio != 0 && audio != 1))
        return std::nullopt;
    facts.audio = audio == 1;
    return facts;
}

// The answer for one file, probed here.
std::string answerFor(const std::filesystem::path& file) {
    try {
        return answerText(here(file));
    } catch (const CLIError&) {
        return std::string(missingAnswer);
    } catch (const std::exception&) {
        return std::string(noneAnswer);
    }
}

// Tests of the tool shorten the limit, so that a file the reader loops on costs them a second,
// not twenty.
std::chrono::milliseconds limitOfThisRun() {
    if (const char* seconds = std::getenv("MORVU_TEST_VIDEO_PROBE_SECONDS")) {
        int value = 0;
        auto [end, error] = std::from_chars(seconds, seconds + std::strlen(seconds), value);
        if (error == std::errc() && *end == '\0' && value > 0 && value <= 600) return std::chrono::seconds(value);
    }
    return limit;
}

// The tool's own prober, once it has named the program to probe in.
std::unique_ptr<Prober>& toolsProber() {
    static std::unique_ptr<Prober> prober;
    return prober;
}

} // namespace video_probe_detail

Prober::Prober(std::string program, std::chrono::milliseconds limit) : program_(std::move(program)), limit_(limit) {}

Prober::~Prober() = default;

std::optional<VideoFacts> Prober::operator()(const std::filesystem::path& file) {
    using namespace video_probe_detail;
    std::lock_guard lock(mutex_);
    if (!process_) process_ = std::make_unique<Program::Conversation>(program_, std::vector{std::string(answerWord)});
    if (!process_->started()) {
        process_.reset();
        return here(file);
    }
    // A name holding a NUL can't name a file; one holding a line feed is sent as it is.
    const std::string name = file.string();
    if (name.find('\0') != std::string::npos) return std::nullopt;
    std::optional<std::string> said;
    if (process_->send(name + '\0')) said = process_->line(std::chrono::steady_clock::now() + limit_);
    if (!said) {
        // Stopped at the limit, or gone: the next file gets a new process.
        process_.reset();
        return std::nullopt;
    }
    if (*said == missingAnswer) {
        // Refused here, with the advice on what to install.
        calls();
        return std::nullopt;
    }
    auto facts = readAnswer(*said);
    // Anything but an answer means the two processes are no longer in step: the next file gets a
    // new process.
    if (!facts && *said != noneAnswer) process_.reset();
    return facts;
}

std::optional<VideoFacts> system(const std::filesystem::path& file) {
    using namespace video_probe_detail;
    if (auto& prober = toolsProber()) return (*prober)(file);
    return here(file);
}

void probeIn(std::string program) {
    video_probe_detail::toolsProber() = std::make_unique<Prober>(std::move(program), video_probe_detail::limitOfThisRun());
}

std::optional<int> answer(int argc, char** argv) {
    using namespace video_probe_detail;
    if (argc != 2 || argv[1] != answerWord) return std::nullopt;
    // The asking process sends each file's name ended by a NUL, and reads a line back for each.
    std::string pending;
    char buffer[4096];
    for (;;) {
        std::size_t end;
        while ((end = pending.find('\0')) != std::string::npos) {
            const std::filesystem::path file(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (!Files::writeAll(STDOUT_FILENO, answerFor(file) + '\n')) return 1;
        }
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return 1;
        if (got == 0) return 0;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace morvu::VideoProbe
