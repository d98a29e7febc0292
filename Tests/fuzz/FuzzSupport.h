#pragma once
// What the fuzz targets share: the input as text, a check that stops the run when a reader breaks
// its own promise, the input cut into several files' contents, and a private scratch folder for
// the readers that take files or folders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace FuzzSupport {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run, as a crash would, when a reader breaks what its header promises.
inline void check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "A reader broke its promise: %s\n", promise);
    std::abort();
}

// The input cut at each `separator`: the contents of several files from one input, so the fuzzer
// can reach a reader that reads more than one file. Always `count` parts, the missing ones empty
// and the rest of the input in the last.
inline std::vector<std::string_view> parts(std::string_view input, std::string_view separator, std::size_t count) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < count) {
        auto at = input.find(separator);
        if (at == std::string_view::npos) break;
        out.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    out.push_back(input);
    out.resize(count);
    return out;
}

// A folder of this process's own below the temporary folder, made at first use, emptied for each
// input and removed at the end.
class Scratch {
public:
    // The folder, emptied.
    static const std::filesystem::path& fresh() {
        static Scratch scratch;
        std::error_code ignored;
        for (auto& entry : std::filesystem::directory_iterator(scratch.root_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        return scratch.root_;
    }

    // Writes `bytes` to the file at `relative` below `root`, making its folders.
    static void put(const std::filesystem::path& root, std::string_view relative, std::string_view bytes) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    Scratch() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/morvu-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path root_;
};

} // namespace FuzzSupport
