#include "MorvuCLI/Core/Md5.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <system_error>
#include <unistd.h>

#include <openssl/evp.h>

#include "MorvuCLI/Core/Files.h"

namespace morvu::MD5 {

namespace fs = std::filesystem;

namespace md5_detail {

EVP_MD_CTX* context(void* raw) { return static_cast<EVP_MD_CTX*>(raw); }

// The MD5 implementation, fetched once: an implicit fetch at every start of a digest costs a
// look-up in OpenSSL's provider tables.
const EVP_MD* algorithm() {
    static const EVP_MD* md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    return md;
}

void start(EVP_MD_CTX* ctx) {
    if (EVP_DigestInit_ex(ctx, algorithm(), nullptr) != 1) throw std::bad_alloc();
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

Digest::Digest() : context_(EVP_MD_CTX_new()) {
    if (!context_) throw std::bad_alloc();
    md5_detail::start(md5_detail::context(context_));
}

Digest::~Digest() {
    if (context_) EVP_MD_CTX_free(md5_detail::context(context_));
}

Digest::Digest(Digest&& other) noexcept : context_(other.context_) { other.context_ = nullptr; }

Digest& Digest::operator=(Digest&& other) noexcept {
    if (this != &other) {
        if (context_) EVP_MD_CTX_free(md5_detail::context(context_));
        context_ = other.context_;
        other.context_ = nullptr;
    }
    return *this;
}

void Digest::update(const void* bytes, std::size_t count) {
    if (!context_) {
        context_ = EVP_MD_CTX_new();
        if (!context_) throw std::bad_alloc();
        md5_detail::start(md5_detail::context(context_));
    }
    if (count > 0) EVP_DigestUpdate(md5_detail::context(context_), bytes, count);
}

std::string Digest::hex() {
    update(nullptr, 0); // a moved-from digest gets a fresh context
    unsigned char result[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(md5_detail::context(context_), result, &length);
    md5_detail::start(md5_detail::context(context_));
    return md5_detail::hexOf(result, length);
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
