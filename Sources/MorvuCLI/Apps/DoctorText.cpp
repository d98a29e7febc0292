/*
 * Turns a doctor report into terminal lines: one marked, aligned row per check with its detail
 * wrapped under it, then a blank line and a summary. checkName gives each check a readable name
 * and split breaks a failed check's detail into a finding and a dimmed instruction. Widths are
 * measured in graphemes so names with accents still align.
 */
#include "MorvuCLI/Apps/DoctorText.h"

#include <algorithm>

#include "MorvuCLI/Account/AccountText.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::DoctorText {

using Format::capitalised;

std::string checkName(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"key", "Key"},   {"app_manager", "App Manager"}, {"reviews", "Reviews"},
        {"sales", "Sales"}, {"webhook", "Webhook"},       {"morvukit", "MorvuKit"}};
    // Known keys keep their own spelling, such as MorvuKit, which plain capitalising would not
    // give.
    for (const auto& [word, name] : known)
        if (word == key) return std::string(name);
    std::string spaced(key);
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    // An unknown key such as "rate_limit" becomes "Rate limit".
    return capitalised(spaced);
}

std::pair<std::string, std::optional<std::string>> split(std::string_view detail) {
    // Only the first ": " splits, so "a: b: c" gives "a." and "B: c".
    auto colon = detail.find(": ");
    if (colon == std::string_view::npos) return {std::string(detail), std::nullopt};
    return {std::string(detail.substr(0, colon)) + ".", capitalised(detail.substr(colon + 2))};
}

std::vector<std::string> lines(const DoctorReport& report, TextStyle style) {
    std::vector<std::string> names;
    std::size_t nameWidth = 0;
    for (const auto& check : report.checks) {
        names.push_back(Unicode::onOneLine(checkName(check.check)));
        // A first pass finds the widest name so every detail starts in the same column.
        nameWidth = std::max(nameWidth, Unicode::graphemeCount(names.back()));
    }
    // The mark, a space and the name padded to nameWidth + 2 put the first detail at column
    // nameWidth + 4, and the indent matches it; "App Manager" (11) gives an indent of 15 and a
    // wrap width of 65, keeping lines within 80 columns.
    const std::string indent(nameWidth + 4, ' ');
    const std::int64_t wrapWidth = 80 - static_cast<std::int64_t>(indent.size());

    std::vector<std::string> out;
    std::int64_t toFix = 0, warnings = 0;
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const Check& check = report.checks[i];
        std::string detail = Unicode::onOneLine(check.detail);
        std::string mark, text;
        std::optional<std::string> then;
        if (check.ok) {
            mark = style.green("✓");
            // A passed check shows its whole detail, with no split into a finding and an
            // instruction.
            text = detail;
        } else {
            // Only the webhook check counts as a warning when it fails; every other failed key,
            // including unknown ones, counts as a check to fix.
            if (check.check == "webhook") {
                mark = style.amber("!");
                ++warnings;
            } else {
                mark = style.red("✗");
                ++toFix;
            }
            std::tie(text, then) = split(detail);
        }
        auto textLines = wrapped(text, wrapWidth);
        std::string first = mark + " " + TextLayout::pad(names[i], nameWidth + 2);
        // A check with an empty detail gets no text, and the stripping below removes the name's
        // padding.
        if (!textLines.empty()) first += textLines.front();
        out.push_back(TextLayout::withoutTrailingSpaces(first));
        for (std::size_t l = 1; l < textLines.size(); ++l) out.push_back(indent + textLines[l]);
        if (then)
            for (const auto& line : wrapped(*then, wrapWidth)) out.push_back(indent + style.dim(line));
    }

    std::string summary;
    // An empty report has nothing to fix or warn about, so it reads "✓ Set up."; any failure to
    // fix turns the mark to ✗ even when warnings are present.
    if (toFix == 0 && warnings == 0)
        summary = "✓ Set up.";
    else if (toFix == 0)
        summary = "✓ Set up, with " + Format::count(warnings, "warning", "warnings") + ".";
    else if (warnings == 0)
        summary = "✗ " + Format::count(toFix, "check", "checks") + " to fix.";
    else
        summary = "✗ " + Format::count(toFix, "check", "checks") + " to fix, and " + Format::count(warnings, "warning", "warnings") + ".";
    // The blank line sets the summary apart from the last check's lines.
    out.emplace_back();
    out.push_back(style.line(summary));
    return out;
}

} // namespace morvu::DoctorText
