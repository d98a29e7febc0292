/*
 * Tests ReleaseCheck::stale, which compares when each translation's listing files last changed
 * against the primary language's files and warns where a translation is older. Helpers build the
 * language-to-field-to-path map in two layouts and fix moments as offsets from one base, so each
 * case only sets which paths changed when. Findings are flattened to "locale | message" strings
 * for comparison.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Release/StaleCheck.h"

namespace morvu::StaleCheckTests {
namespace {

using Files = std::map<std::string, std::map<ListingField, std::string>>;
using Changed = std::map<std::string, Moment>;

// Offsets in seconds from one fixed base, so cases compare small numbers: at(5) is earlier than
// at(10).
Moment at(int seconds) { return Moment(std::chrono::seconds(1'700'000'000 + seconds)); }

// Also asserts that every finding is a stale warning, and dereferences locale, so each finding is
// expected to carry one.
std::vector<std::string> messages(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) {
        EXPECT_EQ(f.level, Finding::Level::warning);
        EXPECT_EQ(f.rule, "stale");
        out.push_back(*f.locale + " | " + f.message);
    }
    return out;
}

// fastlane keeps a file per field; the other layouts one file per language.
Files perField(const std::vector<std::string>& languages) {
    Files files;
    for (const auto& l : languages)
        for (ListingField field : ListingField::allCases())
            files[l][field] = "fastlane/metadata/" + l + "/" + std::string(field.fastlaneFile());
    return files;
}

Files perLanguage(const std::vector<std::string>& languages) {
    Files files;
    for (const auto& l : languages)
        for (ListingField field : ListingField::allCases()) files[l][field] = "metadata/listing/" + l + ".json";
    return files;
}

TEST(StaleCheck, OneFindingPerPairOfFilesNamingTheirFields) {
    auto files = perField({"de-DE", "en-US"});
    Changed changed;
    // Baseline: every German file (20) is newer than every English one (10), so only the overrides
    // below can make a field stale.
    for (const auto& [field, path] : files["en-US"]) changed[path] = at(10);
    for (const auto& [field, path] : files["de-DE"]) changed[path] = at(20);
    // 5 is before en-US's 10, so description is the one stale field.
    changed[files["de-DE"][ListingField::description]] = at(5);
    changed[files["de-DE"][ListingField::keywords]] = at(10); // the same moment: not stale
    changed[files["de-DE"][ListingField::supportUrl]] = at(1); // web addresses never go stale
    EXPECT_EQ(messages(ReleaseCheck::stale(files, changed, "en-US")),
              std::vector<std::string>{"de-DE | de-DE: description last changed before en-US's, so may not say what it says now."});

    // 9 is now before 10 as well, so keywords adds a second finding after description's.
    changed[files["de-DE"][ListingField::keywords]] = at(9);
    EXPECT_EQ(messages(ReleaseCheck::stale(files, changed, "en-US")),
              (std::vector<std::string>{
                  "de-DE | de-DE: description last changed before en-US's, so may not say what it says now.",
                  "de-DE | de-DE: keywords last changed before en-US's, so may not say what it says now.",
              }));

    auto shared = perLanguage({"de-DE", "en-US", "fr-FR", "default"});
    Changed onePerLanguage{{"metadata/listing/en-US.json", at(10)},
                           {"metadata/listing/de-DE.json", at(5)},
                           {"metadata/listing/default.json", at(1)}};
    // de-DE.json (5) is older than en-US.json (10), and every field shares that file, so one
    // finding names all the fields except the web-address ones.
    EXPECT_EQ(messages(ReleaseCheck::stale(shared, onePerLanguage, "en-US")),
              std::vector<std::string>{"de-DE | de-DE: name, subtitle, description, keywords, what's new and promotional "
                                       "text last changed before en-US's, so may not say what it says now."})
        << "fr-FR has no moment, and default is never a translation";
}

TEST(StaleCheck, NothingToCompareGivesNothing) {
    auto files = perLanguage({"de-DE", "en-US"});
    Changed changed{{"metadata/listing/en-US.json", at(10)}, {"metadata/listing/de-DE.json", at(5)}};
    // No primary, a primary with no files ("ja"), no files at all and no moments at all each give
    // nothing.
    EXPECT_TRUE(ReleaseCheck::stale(files, changed, std::nullopt).empty());
    EXPECT_TRUE(ReleaseCheck::stale(files, changed, "ja").empty());
    EXPECT_TRUE(ReleaseCheck::stale({}, changed, "en-US").empty());
    EXPECT_TRUE(ReleaseCheck::stale(files, {}, "en-US").empty());
    // The primary language itself is never judged, however old its files.
    EXPECT_TRUE(ReleaseCheck::stale(files, changed, "de-DE").empty());
}

} // namespace
} // namespace morvu::StaleCheckTests
