#include "MorvuCLI/Core/LocaleName.h"

#include <memory>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace morvu {

namespace locale_name_detail {

// The locale shape, compiled once. Without PCRE2_UTF the pattern works on bytes: a name that
// isn't UTF-8 simply doesn't match. "$" matches only at the very end, so "en\n" is no locale.
struct LocalePattern {
    pcre2_code* code = nullptr;
    LocalePattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(localeNameShape.data()), localeNameShape.size(),
                             PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    }
    ~LocalePattern() { pcre2_code_free(code); }
    LocalePattern(const LocalePattern&) = delete;
    LocalePattern& operator=(const LocalePattern&) = delete;
};

} // namespace locale_name_detail

bool isLocaleName(std::string_view name) {
    static const locale_name_detail::LocalePattern pattern;
    if (!pattern.code) return false;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(pattern.code, nullptr), &pcre2_match_data_free);
    if (!match) return false;
    return pcre2_match(pattern.code, reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0, match.get(),
                       nullptr) >= 0;
}

} // namespace morvu
