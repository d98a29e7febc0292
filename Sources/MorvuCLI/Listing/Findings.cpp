/*
 * Turns finished lists of Finding into a report's table, its pass or fail verdict and its closing
 * line, and maps a Level to and from its word. The level words sit in one array indexed by
 * Level::Case, so fromRaw, rawValue, decode and encode all agree. summary asks fails first, so a
 * failing list never gets a closing line.
 */
#include "MorvuCLI/Listing/Findings.h"

#include <algorithm>
#include <array>

#include "MorvuCLI/Format/Format.h"

namespace morvu {

namespace finding_detail {
// The array's order must match Level::Case: error at 0, warning at 1, note at 2.
constexpr std::array<std::string_view, 3> levelWords{"error", "warning", "note"};
} // namespace finding_detail

std::optional<Finding::Level> Finding::Level::fromRaw(std::string_view word) {
    for (std::size_t i = 0; i < finding_detail::levelWords.size(); ++i)
        if (finding_detail::levelWords[i] == word) return Level(static_cast<Case>(i));
    return std::nullopt;
}

std::string_view Finding::Level::rawValue() const { return finding_detail::levelWords.at(static_cast<std::size_t>(value)); }

Finding::Level Finding::Level::decode(const Json& j) {
    auto word = decodeValue<std::string>(j);
    auto level = fromRaw(word);
    // Any other word is reported through json_detail::fail with the word that was received.
    if (!level) json_detail::fail("a finding's level", word);
    return *level;
}

namespace Findings {

Table table(const std::vector<Finding>& findings) {
    Table out;
    out.header = {"Level", "Rule", "Language", "Message"};
    for (const auto& finding : findings)
        out.rows.push_back({std::string(finding.level.rawValue()), finding.rule, finding.locale.value_or(""),
                            finding.message});
    return out;
}

bool fails(const std::vector<Finding>& findings, bool strict) {
    return std::any_of(findings.begin(), findings.end(), [strict](const Finding& finding) {
        // Notes never count. A warning counts only when strict is set.
        return finding.level == Finding::Level::error || (strict && finding.level == Finding::Level::warning);
    });
}

std::optional<std::string> summary(const std::vector<Finding>& findings, std::string_view ready, bool strict) {
    if (fails(findings, strict)) return std::nullopt;
    // Reached only for a passing list. With strict, any warning would have failed it, so warnings
    // are counted here only without strict.
    auto warnings = std::count_if(findings.begin(), findings.end(),
                                  [](const Finding& finding) { return finding.level == Finding::Level::warning; });
    std::string line = "✓ ";
    line += ready;
    if (warnings > 0) {
        // For example, with two warnings and ready "Ready", the line is "✓ Ready, with 2
        // warnings.".
        line += ", with " + Format::number(warnings);
        line += warnings == 1 ? " warning" : " warnings";
    }
    line += ".";
    return line;
}

} // namespace Findings

} // namespace morvu
