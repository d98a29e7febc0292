// The main of a fuzz target outside libFuzzer: runs LLVMFuzzerTestOneInput once over every file
// named on the command line and every file inside a folder named there (its subfolders too, in
// name order). The test build runs each target so over its corpus, without clang or libFuzzer:
// an input that once made a reader fail makes this program fail the same way (a sanitizer's
// report, an abort or an escaping exception).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// A target that needs to see the arguments first defines it, as under libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace FuzzReplay {

namespace fs = std::filesystem;

// The files named, folders opened, in the order given and then by name.
bool inputs(const char* named, std::vector<fs::path>& out) {
    const fs::path path(named);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        std::vector<fs::path> found;
        for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (it->is_regular_file(error)) found.push_back(it->path());
        }
        if (error) return false;
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
        return true;
    }
    if (fs::is_regular_file(path, error)) {
        out.push_back(path);
        return true;
    }
    return false;
}

} // namespace FuzzReplay

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!FuzzReplay::inputs(argv[i], files)) {
            std::fprintf(stderr, "%s: no file or folder of inputs at %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no inputs (name files or folders of them)\n", argv[0]);
        return 2;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "%s: can't read %s\n", argv[0], file.c_str());
            return 2;
        }
        // In a block of exactly its size, as libFuzzer hands it over, so a read one byte past the
        // end is caught by the address checks.
        std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), input.get());
        // Named before it runs, so a crash's report follows the name of the input that caused it.
        std::fprintf(stderr, "Running: %s\n", file.c_str());
        LLVMFuzzerTestOneInput(input.get(), bytes.size());
    }
    std::fprintf(stderr, "Replayed %zu inputs.\n", files.size());
    return 0;
}
