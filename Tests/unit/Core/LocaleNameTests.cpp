/*
 * Pins down isLocaleName on whole strings: short hyphen-joined tags of letters and digits pass,
 * while underscores, padding, line breaks, paths, a trailing hyphen, too many or too short parts
 * and non-ASCII bytes fail.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/LocaleName.h"

namespace morvu::LocaleNameTests {

TEST(LocaleNameShape, MatchesTheWholeName) {
    for (const char* yes : {"en", "EN-us", "zh-Hant-TW", "es-419", "sr-Latn-RS-abc", "fil", "de-DE", "zh-Hans"})
        EXPECT_TRUE(isLocaleName(yes)) << yes;
    for (const char* no : {"e", "english", "en_US", "default", "Default", "en-US-a", "sr-Latn-RS-abc-def", "en-",
                           "", "en\n", " en", "en-US.json", "../en", "en/US", "ënglish", "en-\xff\xfe"})
        EXPECT_FALSE(isLocaleName(no)) << no;
}

} // namespace morvu::LocaleNameTests
