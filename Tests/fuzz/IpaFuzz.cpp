// An .ipa as `builds upload` examines it: the zip archive's directory, the app's own Info.plist
// found among its entries, inflated within its limits, and the facts read from it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/TestFlight/BuildFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto& root = FuzzSupport::Scratch::fresh();
    FuzzSupport::Scratch::put(root, "App.ipa", FuzzSupport::text(data, size));
    const std::string path = (root / "App.ipa").string();
    try {
        const BuildFile file = BuildFile::read(path, std::nullopt, std::nullopt, std::nullopt);
        FuzzSupport::check(file.size == static_cast<std::int64_t>(size), "the size is the file's");
        FuzzSupport::check(!file.version.empty() && !file.number.empty(), "a build read has a version and a number");
    } catch (const CLIError&) {
        // no facts: give --version and --build; or an empty file
    }
    return 0;
}
