#include "MorvuCLI/Assets/NaturalOrder.h"

#include <algorithm>
#include <memory>

#include <unicode/ucol.h>

namespace morvu::Assets {

namespace natural_order_detail {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// A collator of en_US with numeric ordering that tells letters apart by accents but not by case.
// Each thread keeps its own: a collator is not to be shared while it compares.
UCollator* collator() {
    thread_local std::unique_ptr<UCollator, CollatorClose> own = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* made = ucol_open("en_US", &status);
        if (U_FAILURE(status)) return std::unique_ptr<UCollator, CollatorClose>();
        ucol_setAttribute(made, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(made, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        return std::unique_ptr<UCollator, CollatorClose>(made);
    }();
    return own.get();
}

} // namespace natural_order_detail

bool naturalLess(std::string_view a, std::string_view b) {
    UCollator* collator = natural_order_detail::collator();
    if (!collator) return a < b;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                               static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return a < b;
    return result == UCOL_LESS;
}

void sortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end());
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
}

} // namespace morvu::Assets
