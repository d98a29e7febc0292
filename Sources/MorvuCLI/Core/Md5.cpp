#include "MorvuCLI/Core/Md5.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <new>
#include <system_error>
#include <unistd.h>

#include <nettle/md5.h>

#include "MorvuCLI/Core/Files.h"

namespace morvu::MD5 {

namespace fs = std::filesystem;

namespace md5_detail {

md5_ctx* context(void* raw) { return static_cast<md5_ctx*>(raw); }

// A fresh context, started; `new` throws std::bad_alloc as the header says.
void* freshContext() {
    auto* ctx = new md5_ctx;
    md5_init(ctx);
    return ctx;
}

std::string hexOf(const unsigned char* bytes, unsigned length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

// Closes a descriptor on every way out; a failure to close is ignored.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void fail(const char* what, const fs::path& path, int err) {
    throw fs::filesystem_error(what, path, std::error_code(err, std::system_category()));
}

} // namespace md5_detail

Digest::Digest() : context_(md5_detail::freshContext()) {}

Digest::~Digest() { delete md5_detail::context(context_); }

Digest::Digest(Digest&& other) noexcept : context_(other.context_) { other.context_ = nullptr; }

Digest& Digest::operator=(Digest&& other) noexcept {
    if (this != &other) {
        delete md5_detail::context(context_);
        context_ = other.context_;
        other.context_ = nullptr;
    }
    return *this;
}

void Digest::update(const void* bytes, std::size_t count) {
    if (!context_) context_ = md5_detail::freshContext();
    if (count > 0) md5_update(md5_detail::context(context_), count, static_cast<const std::uint8_t*>(bytes));
}

std::string Digest::hex() {
    update(nullptr, 0); // a moved-from digest gets a fresh context
    std::uint8_t result[MD5_DIGEST_SIZE];
    md5_digest(md5_detail::context(context_), MD5_DIGEST_SIZE, result); // and starts it again
    return md5_detail::hexOf(result, MD5_DIGEST_SIZE);
}

std::string hex(const fs::path& file) {
    // Only a regular file: a FIFO would block the open and a device would feed the digest for ever.
    md5_detail::OpenFile open{Files::openRegular(file)};
    ::posix_fadvise(open.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    Digest digest;
    std::unique_ptr<char[]> chunk(new char[chunkSize]);
    for (;;) {
        ssize_t n = ::read(open.fd, chunk.get(), chunkSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            md5_detail::fail("cannot read", file, errno);
        }
        if (n == 0) break;
        digest.update(chunk.get(), static_cast<std::size_t>(n));
    }
    return digest.hex();
}

std::string hexOfBytes(std::string_view bytes) {
    Digest digest;
    digest.update(bytes);
    return digest.hex();
}

} // namespace morvu::MD5
