// The flag-key scan of an app's Swift sources (`kit flags check`, `release check`), through its
// in-memory layer: the input cut at each byte 01 into three source files. Only valid UTF-8 is
// handed over, as the folder walk reads no other file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Kit/FlagScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    static const char* const paths[] = {"App/Flags.swift", "App/ContentView.swift", "Kit/Keys.swift"};
    const auto texts = FuzzSupport::parts(FuzzSupport::text(data, size), "\x01", 3);
    std::vector<FlagScan::Source> sources;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (Unicode::isValidUtf8(texts[i])) sources.push_back({paths[i], std::string(texts[i])});
    for (const auto& read : FlagScan::reads(sources)) FuzzSupport::check(read.line >= 1, "lines count from 1");
    return 0;
}
