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
    if (auto moment = IsoDate::read(text)) {
        // Every moment read, an offset carrying it into the year -1 or 10000 in UTC included, is
        // written as a date-time with a four-digit year that reads again as the same moment.
        const std::string written = IsoDate::format(*moment);
        FuzzSupport::check((written.size() == 20 || written.size() == 25) && written[0] != '-',
                           "a date read is written with a four-digit year");
        FuzzSupport::check(IsoDate::read(written) == moment, "a date reads again as the moment it was written from");
        FuzzSupport::check(IsoDate::parse(text) == (IsoDate::fits(*moment) ? moment : std::nullopt),
                           "what can't be sent is read, never parsed");
    }
    if (auto id = UUID::parse(text)) {
        FuzzSupport::check(UUID::parse(id->upper()) == id, "an ID reads again as the ID it was written from");
    }
    return 0;
}
