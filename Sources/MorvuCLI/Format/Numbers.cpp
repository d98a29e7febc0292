#include <cmath>
#include <cstdlib>

#include "MorvuCLI/Core/Fmt.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {

// Integers are grouped by hand: en_US groups by threes with "," and writes "-" before the digits,
// and this keeps ICU out of commands that only count things.
std::string number(std::int64_t n) {
    // The magnitude as unsigned, so that the most negative value has one too.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string count(std::int64_t n, std::string_view singular, std::string_view plural) {
    std::string out = number(n);
    out.push_back(' ');
    out.append(n == 1 ? singular : plural);
    return out;
}

std::string bytes(std::int64_t n) {
    // The thresholds are tested before rounding, so a size just under 1 MiB reads 1,024 KB.
    double megabytes = static_cast<double>(n) / 1'048'576.0;
    if (megabytes >= 1024) return fmt::format("{:.1f} GB", megabytes / 1024);
    // std::llround rounds half away from zero.
    if (megabytes >= 1) return number(std::llround(megabytes)) + " MB";
    return number(std::llround(static_cast<double>(n) / 1024.0)) + " KB";
}

std::string percent(double fraction) { return Icu::percent(fraction); }

} // namespace morvu::Format
