#include "MorvuCLI/Assets/VideoProbe.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <MediaInfo/MediaInfo.h>

namespace morvu::VideoProbe {

namespace video_probe_detail {

namespace MI = MediaInfoLib;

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
bool feed(MI::MediaInfo& reader, const std::filesystem::path& file) {
    OpenFile open;
    do {
        open.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (open.fd < 0 && errno == EINTR);
    if (open.fd < 0) return false;
    struct stat info {};
    if (::fstat(open.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[chunk]);
    reader.Open_Buffer_Init(size, 0);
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
        std::size_t status = reader.Open_Buffer_Continue(buffer.get(), static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
        if (static_cast<std::uint64_t>(n) >= budget) break;
        budget -= static_cast<std::uint64_t>(n);
        if (status & 0x08) break; // finalized: it needs nothing more
        std::uint64_t wanted = reader.Open_Buffer_Continue_GoTo_Get();
        if (wanted != static_cast<std::uint64_t>(-1)) {
            if (wanted >= size) break;
            at = wanted;
            reader.Open_Buffer_Init(size, at);
        }
    }
    reader.Open_Buffer_Finalize();
    return true;
}

std::optional<double> number(const MI::String& text) {
    if (text.empty()) return std::nullopt;
    wchar_t* end = nullptr;
    double value = std::wcstod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    return value;
}

std::optional<double> field(MI::MediaInfo& reader, MI::stream_t kind, const wchar_t* name) {
    return number(reader.Get(kind, 0, name));
}

// The nominal rate: the exact fraction where the reader gives one (30000/1001), else its decimal.
double frameRate(MI::MediaInfo& reader) {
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

} // namespace video_probe_detail

std::optional<VideoFacts> system(const std::filesystem::path& file) {
    using namespace video_probe_detail;
    MI::MediaInfo reader;
    // Headers only: the reader is not to look into the media data for what the headers say.
    reader.Option(L"ParseSpeed", L"0");
    if (!feed(reader, file)) return std::nullopt;

    // The file's length; the reader gives none for a zero time scale.
    auto duration = field(reader, MI::Stream_General, L"Duration"); // milliseconds
    if (!duration || !std::isfinite(*duration) || *duration <= 0) return std::nullopt;
    if (reader.Count_Get(MI::Stream_Video) == 0) return std::nullopt;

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
    facts.audio = reader.Count_Get(MI::Stream_Audio) > 0;
    return facts;
}

} // namespace morvu::VideoProbe
