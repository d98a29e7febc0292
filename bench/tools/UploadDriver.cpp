// Sends a file to a local upload host the way `builds upload` sends a build: planned in parts of a
// fixed size (64 MiB unless told otherwise) and handed to BuildFile::send, which gives them to
// PartUploader four at a time, as `assets push` sends each of its files too.
//
//   morvu_upload_driver <file> <upload address> [part size in MiB]
//
// Part i goes to "<upload address>/<i>" as a PUT with the file's part as its body.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "MorvuCLI/TestFlight/BuildFile.h"

namespace {

std::vector<morvu::UploadPart> planned(std::uint64_t size, std::uint64_t partLength, const std::string& address) {
    std::vector<morvu::UploadPart> parts;
    for (std::uint64_t offset = 0; offset < size; offset += partLength) {
        morvu::UploadPart part;
        part.method = "PUT";
        part.url = address + "/" + std::to_string(parts.size());
        part.offset = static_cast<std::int64_t>(offset);
        part.length = static_cast<std::int64_t>(std::min(partLength, size - offset));
        part.headers = {{"Content-Type", "application/octet-stream"}};
        parts.push_back(std::move(part));
    }
    return parts;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: morvu_upload_driver <file> <upload address> [part size in MiB]\n");
        return 2;
    }
    try {
        morvu::BuildFile build;
        build.url = std::filesystem::absolute(argv[1]);
        build.size = static_cast<std::int64_t>(std::filesystem::file_size(build.url));
        std::uint64_t mebibytes = argc == 4 ? std::stoull(argv[3]) : 64;
        if (mebibytes == 0) throw std::invalid_argument("the part size must be at least 1 MiB");
        auto parts = planned(static_cast<std::uint64_t>(build.size), mebibytes << 20, argv[2]);
        build.send(parts);
        std::printf("%zu parts sent\n", parts.size());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "morvu_upload_driver: %s\n", error.what());
        return 1;
    }
}
