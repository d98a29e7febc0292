/*
 * Shapes findings for output in four ways that do not depend on each other: an order sorted by
 * level, a compact JSON document, one marked line per finding, and the failure that ends a check.
 */
#include "MorvuCLI/Release/FindingsReport.h"

#include <algorithm>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"

namespace morvu::FindingsReport {

std::vector<Finding> ordered(std::vector<Finding> findings) {
    // stable_sort relies on Level's < putting error before warning before note, and findings of
    // one level keep their input order.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.level < b.level; });
    return findings;
}

std::string document(const std::vector<Finding>& findings) {
    Json list = Json::array();
    // Each finding becomes an object of its wire fields, in the order given; nothing is sorted
    // here.
    for (const auto& finding : findings) list.push_back(Json(encodeFields(finding)));
    Json answer = Json::object();
    answer["findings"] = std::move(list);
    return JsonText::compact(answer);
}

std::string line(const Finding& finding) {
    // A message may name a language or quote a text that came from App Store Connect; it is one
    // line, a line break or a tab in it a space.
    const std::string message = Unicode::onOneLine(finding.message);
    switch (finding.level.value) {
    case Finding::Level::error: return "\u2717 " + message;
    case Finding::Level::warning: return "! " + message;
    case Finding::Level::note: return "\u00b7 " + message;
    }
    // Reached only for a level outside the three cases.
    return message;
}

std::optional<CLIError> failure(const std::vector<Finding>& findings, bool strict) {
    if (!Findings::fails(findings, strict)) return std::nullopt;
    auto count = [&](Finding::Level level) {
        return std::count_if(findings.begin(), findings.end(),
                             [level](const Finding& finding) { return finding.level == level; });
    };
    // Errors take precedence: with 2 errors and 3 warnings the text is "2 errors to fix.", and
    // warnings are counted only when there is no error.
    if (auto errors = count(Finding::Level::error); errors > 0)
        return CLIError(CLIError::Kind::failed, Format::count(errors, "error", "errors") + " to fix.");
    return CLIError(CLIError::Kind::failed,
                    Format::count(count(Finding::Level::warning), "warning", "warnings") + ", with --strict.");
}

} // namespace morvu::FindingsReport
