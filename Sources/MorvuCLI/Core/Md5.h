#pragma once
// MD5 digests (RFC 1321) as 32 lower-case hexadecimal digits: the form in which the service and
// the repository's pulled files name a file's bytes, so digests are compared as plain text.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvu::MD5 {

// The chunk in which files are read and fed to a digest: 4 MiB.
inline constexpr std::size_t chunkSize = std::size_t{4} << 20;

// A digest fed piece by piece, for bytes that arrive in parts (a download written to disk as it
// comes). Feed it with `update` any number of times, then call `hex` once; after `hex` the digest
// starts again from nothing. Not copyable; movable. Neither operation throws except
// std::bad_alloc when there is no memory for its context.
class Digest {
public:
    Digest();
    ~Digest();
    Digest(Digest&& other) noexcept;
    Digest& operator=(Digest&& other) noexcept;
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void update(const void* bytes, std::size_t count);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

    // The digest of everything fed so far: 32 lower-case hexadecimal digits.
    std::string hex();

private:
    void* context_; // Nettle's md5_ctx, kept out of this header
};

// The digest of a file's whole content, read in chunks of `chunkSize` bytes; never more than one
// chunk is held. Only a regular file (a link to one counts) is read: anything else is refused
// before it is opened, as Files::openRegular refuses it (EISDIR, ENXIO), so a FIFO never blocks
// and a device never feeds the digest without end. A file that can't be opened or read throws
// std::filesystem::filesystem_error with the path and the system's reason (not a CLIError):
// callers decide how to word it. The file is closed on every way out.
std::string hex(const std::filesystem::path& file);

// The digest of bytes held in memory.
std::string hexOfBytes(std::string_view bytes);

} // namespace morvu::MD5
