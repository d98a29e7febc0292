/*
 * Builds a reservation body from a BuildFile's facts and formats byte counts for people in decimal
 * units. fileSize uses integer arithmetic throughout. It picks the largest unit the size reaches
 * and rounds half up to that unit's decimals. When rounding reaches 1000 it moves up one unit.
 */
#include "MorvuCLI/TestFlight/BuildUpload.h"

#include <array>


namespace morvu {

UploadRequest UploadRequest::of(const BuildFile& file) {
    // The aggregate is positional, so the argument order must follow the fields: platform,
    // version, build, fileName, fileSize.
    return UploadRequest{file.platform, file.version, file.number, file.name(), file.size};
}

namespace BuildUpload {

std::string fileSize(std::int64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    struct Unit {
        std::int64_t scale;
        int decimals;
        const char* name;
    };
    static constexpr std::array<Unit, 5> units{{{1'000, 0, "KB"},
                                                {1'000'000, 1, "MB"},
                                                {1'000'000'000, 2, "GB"},
                                                {1'000'000'000'000, 2, "TB"},
                                                {1'000'000'000'000'000, 2, "PB"}}};
    std::size_t at = 0;
    while (at + 1 < units.size() && bytes >= units[at + 1].scale) ++at;
    for (;; ++at) {
        const Unit& unit = units[at];
        std::int64_t step = 1;
        for (int i = 0; i < unit.decimals; ++i) step *= 10;
        // Rounded to the unit's decimals, half up, in whole numbers: no floating point.
        const std::int64_t per = unit.scale / step;
        // per is the bytes in one last shown digit. For MB, with one decimal, that is 100,000:
        // 12,345,678 gives 123 remainder 45,678, and the doubled remainder 91,356 < 100,000, so
        // 123 shows as "12.3 MB".
        const std::int64_t rounded = bytes / per + (bytes % per * 2 >= per ? 1 : 0);
        if (rounded >= 1000 * step && at + 1 < units.size()) continue; // 999.96 MB reads as 1 GB
        std::string text = std::to_string(rounded / step);
        std::int64_t fraction = rounded % step;
        int digits = unit.decimals;
        // Trailing zeros of the fraction are dropped: 1,070,000,000 gives "1.07 GB", and
        // 1,000,000,000 gives "1 GB".
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        if (digits > 0) {
            std::string tail = std::to_string(fraction);
            // Zeros go back in front of a short fraction, so 5 hundredths shows as ".05".
            text += "." + std::string(static_cast<std::size_t>(digits) - tail.size(), '0') + tail;
        }
        return text + " " + unit.name;
    }
}

} // namespace BuildUpload
} // namespace morvu
