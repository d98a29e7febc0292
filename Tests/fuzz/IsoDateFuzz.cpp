// ISO 8601 dates as the reader takes them from answers and files, and IDs (UUIDs) beside them:
// what reads is written back in the one form and reads again as the same moment or ID.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto text = FuzzSupport::text(data, size);
    if (auto moment = IsoDate::parse(text)) {
        // An offset may carry a moment of the years 0000 or 9999 into the year -1 or 10000, which
        // is written so but not read (a choice of the reader's); every other moment is read back.
        const std::string written = IsoDate::format(*moment);
        if (written.size() == 20 && written[0] != '-')
            FuzzSupport::check(IsoDate::parse(written) == moment, "a date reads again as the moment it was written from");
    }
    if (auto id = UUID::parse(text)) {
        FuzzSupport::check(UUID::parse(id->upper()) == id, "an ID reads again as the ID it was written from");
    }
    return 0;
}
