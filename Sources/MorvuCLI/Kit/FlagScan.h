#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvu {

// One feature-flag key read by an app's Swift sources, at the first place it is read.
struct FlagRead {
    std::string key; // as written between the quotes (escapes unresolved), or the case name
    std::string file; // relative to the scanned folder, joined by "/"
    std::int64_t line = 0; // from 1

    bool operator==(const FlagRead&) const = default;
};

// Finds the flag keys that Swift sources read through the SDK: literal reads of the
// `MorvuFlags` accessors and the cases of `String` enumerations that conform to `MorvuFlag`.
// A text analysis, not a parser. Positions are byte offsets into UTF-8 text.
namespace FlagScan {

struct Source {
    std::string path;
    std::string text;
};

struct FoundKey {
    std::string key;
    std::size_t position = 0;

    bool operator==(const FoundKey&) const = default;
};

struct CaseKeys {
    std::vector<std::string> keys;
    std::size_t stop = 0;
};

// The reads of every `.swift` file under `folder`, sorted by key. Hidden entries, the folders
// (and files) named in Project::skipped and Xcode project bundles are not entered; symbolic
// links to folders are not followed; only regular, valid UTF-8 files of at most
// 64 MiB are read. Never fails: a
// folder that cannot be walked gives nothing.
std::vector<FlagRead> reads(const std::filesystem::path& folder);

// The reads of sources held in memory, sorted by key; the first read of each key wins.
std::vector<FlagRead> reads(const std::vector<Source>& sources);

// The text with every line and block comment blanked: one space a character, line feeds kept.
std::string withoutComments(std::string_view text);

// Literal accessor reads (`MorvuFlags.isOn("key")` and its kin), in text order.
std::vector<FoundKey> literalReads(std::string_view text);

// The case keys of the enumerations named in `names` that declare `String` raw values.
std::vector<FoundKey> enumCases(std::string_view text, const std::set<std::string, std::less<>>& names);

// The case keys declared directly in an enumeration body, from just after its "{".
std::vector<FoundKey> cases(std::size_t inBodyAfter, std::string_view text);

// The keys of one case declaration, from just after its `case` keyword.
CaseKeys caseKeys(std::size_t from, std::string_view text);

// The position just after the string literal whose opening quote is at `at`.
std::size_t endOfString(std::size_t at, std::string_view text);

// The line (from 1) of a position.
std::int64_t line(std::size_t position, std::string_view text);

// Whether an inheritance clause names `type` (generic arguments ignored, no module prefix).
bool clauseNames(std::string_view clause, std::string_view type);

} // namespace FlagScan
} // namespace morvu
