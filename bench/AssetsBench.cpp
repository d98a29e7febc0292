// The asset measurements that bench/assets.sh holds against their peers: the MD5 digest of a
// large file (against md5sum) and the scan of a tree of screenshots (against identify -ping).
// They run only when the script names their input, so the plain benchmark run leaves them out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Md5.h"

namespace {

namespace fs = std::filesystem;

void AssetsMd5OfFile(benchmark::State& state, fs::path file) {
    for (auto _ : state) benchmark::DoNotOptimize(morvu::MD5::hex(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}

// The tree's screenshots are 1320 × 2868, PNG and JPEG, in folders named for the display.
const morvu::AssetCatalog& catalog() {
    static const auto value = morvu::AssetCatalog::decode(morvu::JsonText::parse(R"({"screenshots": [
        {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 10,
         "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]}]})"));
    return value;
}

void AssetsScanTree(benchmark::State& state, fs::path root) {
    std::size_t files = 0;
    for (auto _ : state) {
        auto scan = morvu::Assets::sets(morvu::AssetKind::screenshots, root, catalog(), {"ios", {}, {}, false},
                                        morvu::VideoProbe::system);
        files = 0;
        for (const auto& set : scan.sets) files += set.files.size();
        if (!scan.problems.empty()) throw std::runtime_error(scan.problems.front());
    }
    state.counters["files"] = static_cast<double>(files);
}

const bool registered = [] {
    if (const char* file = std::getenv("MORVU_BENCH_MD5_FILE"))
        benchmark::RegisterBenchmark("AssetsMd5OfFile", AssetsMd5OfFile, fs::path(file))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(3);
    if (const char* root = std::getenv("MORVU_BENCH_SCAN_ROOT"))
        benchmark::RegisterBenchmark("AssetsScanTree", AssetsScanTree, fs::path(root))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5);
    return true;
}();

} // namespace
