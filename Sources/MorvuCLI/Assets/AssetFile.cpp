#include "MorvuCLI/Assets/AssetFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/ImageHeader.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Md5.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace asset_file_detail {

struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd); // a failure to close is ignored
    }
};

// The first read of an image: enough for a PNG and for most JPEGs' metadata.
constexpr std::size_t firstRead = std::size_t{16} << 10;

// A file's name stands inside the error line: a line break or a tab in it shows as a space.
CLIError notRead(const std::filesystem::path& file) {
    return CLIError(CLIError::Kind::notFound, "Couldn't read " + Unicode::onOneLine(file.string()) + ".");
}

CLIError notAnImage(const std::string& name) {
    return CLIError(CLIError::Kind::failed, Unicode::onOneLine(name) + " isn't a PNG or a JPEG.");
}

// Reads the file's start into `bytes` until it holds `wanted` bytes or the file ends. False when
// a read fails.
bool readUpTo(int fd, std::string& bytes, std::size_t wanted) {
    while (bytes.size() < wanted) {
        std::size_t have = bytes.size();
        bytes.resize(wanted);
        ssize_t n = ::read(fd, bytes.data() + have, wanted - have);
        if (n < 0) {
            bytes.resize(have);
            if (errno == EINTR) continue;
            return false;
        }
        bytes.resize(have + static_cast<std::size_t>(n));
        if (n == 0) return true; // the end of the file
    }
    return true;
}

// The image header from the file's start: read a little, and more only while the header walk
// asks for it, never past the window.
std::optional<ImageHeader> headerOf(int fd) {
    std::string bytes;
    std::size_t wanted = firstRead;
    for (;;) {
        std::size_t before = bytes.size();
        if (!readUpTo(fd, bytes, wanted)) return std::nullopt;
        bool ended = bytes.size() < wanted;
        if (ended || bytes.size() == before) return ImageHeader::from(bytes);
        auto reading = ImageHeader::partial(bytes);
        if (reading.wanted == 0) return reading.header;
        // Read on in steps that at least double what is held, so a long walk costs few reads.
        wanted = std::min(ImageHeader::window, std::max(reading.wanted, bytes.size() * 2));
    }
}

} // namespace asset_file_detail

AssetFile AssetFile::read(const std::filesystem::path& file, const VideoProbe::Probe& probe) {
    using namespace asset_file_detail;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) throw notRead(file);
    // The probe passes over what isn't a regular file, the digest would then wait on a FIFO or
    // read a device without end, and an image's header would be read from whatever it gives:
    // such a file is refused here, before anything is sent.
    if (Files::notRegular(info)) throw Files::notRegularFile(file.string());

    AssetFile out;
    out.name = file.filename().string();
    out.size = static_cast<std::int64_t>(info.st_size);
    out.url = file;

    if (AssetKinds::isVideo(file)) {
        out.isVideo = true;
        out.facts = probe(file);
        if (out.facts) {
            out.width = out.facts->width;
            out.height = out.facts->height;
        }
        return out;
    }

    OpenFile open;
    do {
        // Not blocking, in case a FIFO was put at the path since it was looked at.
        open.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (open.fd < 0 && errno == EINTR);
    if (open.fd < 0) throw notRead(file);
    auto header = headerOf(open.fd);
    if (!header) throw notAnImage(out.name);
    out.width = header->width;
    out.height = header->height;
    out.alpha = header->alpha;
    return out;
}

AssetFile AssetFile::hashed(const std::map<std::string, std::string>& pulled) const {
    AssetFile out = *this;
    out.md5 = AssetDigests::of(url);
    auto it = pulled.find(*out.md5);
    out.assetId = it == pulled.end() ? std::nullopt : std::optional<std::string>(it->second);
    return out;
}

namespace AssetDigests {

namespace asset_digest_detail {

// What tells one state of a file from another without reading it.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;

    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return Stamp{info.st_dev, info.st_ino, info.st_size,
                 std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                 std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec};
}

struct Known {
    Stamp stamp;
    std::string digest;
};

std::mutex lock;
std::unordered_map<std::string, Known>& known() {
    static std::unordered_map<std::string, Known> digests;
    return digests;
}

} // namespace asset_digest_detail

std::string of(const std::filesystem::path& file) {
    using namespace asset_digest_detail;
    auto before = stampOf(file);
    if (before) {
        std::lock_guard guard(lock);
        auto it = known().find(file.string());
        if (it != known().end() && it->second.stamp == *before) return it->second.digest;
    }
    std::string digest = MD5::hex(file);
    // Kept only when the file stood still while it was read.
    auto after = stampOf(file);
    if (before && after && *before == *after) {
        std::lock_guard guard(lock);
        known()[file.string()] = Known{*after, digest};
    }
    return digest;
}

} // namespace AssetDigests

} // namespace morvu
