/*
 * Downloads one asset over HTTP into a file, computing its MD5 and size as the bytes stream in.
 * fetch() runs its attempts through retried(). Each attempt opens a new Sink that empties the
 * file, so a failed attempt's partial bytes never mix with the next. Only a 2xx answer finishes
 * the sink and records its digest and size. download() removes the file whenever anything is
 * thrown, then rethrows.
 */
#include "MorvuCLI/Assets/AssetDownloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Md5.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/Retry.h"

namespace morvu::Assets {
namespace downloading {

// The file one attempt writes: emptied when opened, closed on every way out.
class Sink {
public:
    explicit Sink(const std::filesystem::path& file) : file_(file) {
        // O_TRUNC empties whatever an earlier attempt left behind, and O_NOFOLLOW makes the open
        // fail when the path is a symbolic link.
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0) fail("open");
    }
    ~Sink() {
        if (fd_ >= 0) ::close(fd_);
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void write(std::string_view bytes) {
        digest_.update(bytes);
        size_ += bytes.size();
        if (!Files::writeAll(fd_, bytes)) fail("write");
    }

    Downloaded finish() {
        int fd = fd_;
        // fd_ is cleared before closing, so the destructor never closes the descriptor a second
        // time, even when close fails.
        fd_ = -1;
        if (::close(fd) != 0) fail("close");
        return {digest_.hex(), size_};
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw std::filesystem::filesystem_error(what, file_, std::error_code(errno, std::generic_category()));
    }

    std::filesystem::path file_;
    int fd_ = -1;
    MD5::Digest digest_;
    std::uint64_t size_ = 0;
};

Downloaded fetch(const std::string& url, const std::filesystem::path& file, std::stop_token stop) {
    std::optional<Downloaded> downloaded;
    Http::Request request;
    request.url = url;
    request.onlyGivenHeaders = true;
    request.timeout = std::chrono::seconds(60);
    request.redirects = 5;
    request.maxBody = static_cast<std::size_t>(largestDownload);
    request.stop = stop;

    retried(
        [&] {
            Sink sink(file);
            request.receive = [&](std::string_view bytes) { sink.write(bytes); };
            Http::Answer answer = Http::send(request);
            // The receiver captures `sink` by reference and is cleared here, before the sink goes
            // out of scope at the end of the attempt.
            request.receive = nullptr;
            // A non-2xx answer leaves `downloaded` unset, and the sink's destructor closes the
            // partly written file.
            if (answer.status >= 200 && answer.status <= 299) downloaded = sink.finish();
            return answer;
        },
        [](int status) {
            return CLIError(CLIError::Kind::unavailable,
                            "Apple's CDN didn't give an asset (" + std::to_string(status) + ").");
        },
        [](const std::exception& error) -> CLIError {
            // A file that can't be written, or an address that may not be fetched, stays so.
            if (auto* disk = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) throw *disk;
            if (dynamic_cast<const std::invalid_argument*>(&error))
                throw CLIError(CLIError::Kind::failed, std::string("Couldn't download an asset from Apple: ") + error.what());
            return CLIError(CLIError::Kind::unavailable, std::string("Couldn't download an asset from Apple: ") + error.what());
        },
        stop);
    return *downloaded;
}

} // namespace downloading

Downloaded download(const std::string& url, const std::filesystem::path& file, std::stop_token stop) {
    try {
        return downloading::fetch(url, file, stop);
    } catch (...) {
        // The removal's own error is ignored, so the exception that caused it is the one that
        // passes up, whether from the disk, the network or a stop.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
}

} // namespace morvu::Assets
