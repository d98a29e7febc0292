#include "MorvuCLI/Service/PartUploader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/Retry.h"

namespace morvu::PartUploader {
namespace partsending {

CLIError changed(const std::string& name) {
    return CLIError(CLIError::Kind::failed, name + " changed while it was being sent.");
}

// The size of the file as it is now; the system's own error when it can't be opened for reading.
std::uint64_t measured(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::filesystem::filesystem_error("open", file, std::error_code(errno, std::generic_category()));
    struct stat info {};
    int failure = ::fstat(fd, &info) != 0 ? errno : (S_ISDIR(info.st_mode) ? EISDIR : 0);
    ::close(fd);
    if (failure != 0) throw std::filesystem::filesystem_error("read", file, std::error_code(failure, std::generic_category()));
    return static_cast<std::uint64_t>(info.st_size);
}

// One part: its range is checked against the file before anything is read, then its bytes are
// streamed from the file by the transport, with Apple's transient refusals tried again.
void sendPart(const std::filesystem::path& file, const std::string& name, const UploadPart& part,
              std::stop_token stop) {
    if (part.offset < 0 || part.length < 0)
        throw CLIError(CLIError::Kind::failed,
                       "The upload plan asks for a part of " + name + " that can't be in any file.");
    auto offset = static_cast<std::uint64_t>(part.offset);
    auto length = static_cast<std::uint64_t>(part.length);
    std::uint64_t size = measured(file);
    // A part that reads nothing can't have come from the file as planned.
    if (length == 0 || offset > size || length > size - offset) throw changed(name);

    Http::Request request;
    request.method = part.method;
    request.url = part.url;
    for (const auto& [field, value] : part.headers) request.headers.push_back({field, value});
    request.onlyGivenHeaders = true;
    request.file = Http::FileRange{file, offset, length};
    request.timeout = partTimeout;
    request.stop = stop;

    retried([&] { return Http::send(request); },
            [&](int status) {
                return CLIError(CLIError::Kind::unavailable,
                                "Apple took no part of " + name + " (" + std::to_string(status) + ").");
            },
            [&](const std::exception& error) -> CLIError {
                // The file changing under the send, or a part that can't be sent as planned, won't
                // mend by sending it again: these end the send at once. The transport's words may
                // quote what the plan asked for (its method, a header name), so they are shown
                // without control characters.
                if (dynamic_cast<const Http::FileChanged*>(&error)) throw changed(name);
                const std::string why = "Couldn't send " + name + " to Apple: " + Format::shown(error.what());
                if (dynamic_cast<const std::invalid_argument*>(&error)) throw CLIError(CLIError::Kind::failed, why);
                return CLIError(CLIError::Kind::unavailable, why);
            },
            stop);
}

} // namespace partsending

void send(const std::filesystem::path& file, const std::vector<UploadPart>& parts, int concurrently,
          const Progress& progress, std::stop_token stop) {
    if (parts.empty()) return;
    // The file's name goes into every failure, and a repository's file may be called anything.
    const std::string name = Unicode::onOneLine(file.filename().string());
    const int all = static_cast<int>(parts.size());
    int finished = 0;
    fewAtOnce(
        concurrently, parts,
        [&](const UploadPart& part, std::stop_token token) { partsending::sendPart(file, name, part, token); },
        [&] {
            ++finished;
            if (progress) progress(finished, all);
        },
        stop);
}

} // namespace morvu::PartUploader
