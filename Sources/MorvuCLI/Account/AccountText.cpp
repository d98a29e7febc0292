/*
 * Renders the `whoami` page and supplies the shared word wrap. whoami collects the grant's name,
 * apps, wrapped scopes and approval rule into labelled rows for the "This sign-in" section, and
 * adds a "Calls" section built by use() when the account reports a quota. It then lays both out as
 * one page titled with the email, and strips trailing spaces from every line. Every word that
 * comes from the service passes through Unicode::onOneLine first.
 */
#include "MorvuCLI/Account/AccountText.h"

#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu {

std::vector<std::string> wrapped(std::string_view text, std::int64_t width) {
    std::vector<std::string> lines;
    std::string current;
    std::int64_t currentLength = 0;
    size_t start = 0;
    // `<=` lets the last word, which has no space after it, be read; the word after the final
    // piece sets start to size + 1 and ends the loop. Empty text yields one empty piece and so no
    // lines.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // Doubled, leading or trailing spaces give empty pieces, which are skipped, so "a  b"
        // wraps as "a b".
        if (word.empty()) continue;
        // Length is counted in graphemes, not bytes, so accented or emoji words take their visible
        // width.
        auto wordLength = static_cast<std::int64_t>(Unicode::graphemeCount(word));
        // With width 10, "alpha beta gamma" gives "alpha beta" (5 + 1 + 4 = 10 fits), then "gamma"
        // on a new line, because 10 + 1 + 5 > 10. The non-empty test keeps an over-long first word
        // on its own line rather than before an empty line.
        if (!current.empty() && currentLength + 1 + wordLength > width) {
            lines.push_back(std::move(current));
            current.clear();
            currentLength = 0;
        }
        if (!current.empty()) {
            current += ' ';
            ++currentLength;
        }
        current += word;
        currentLength += wordLength;
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

namespace AccountText {
namespace {

// 80 columns less the 13 before a value: two of indentation, "Approvals" and two.
constexpr std::int64_t allowedWidth = 67;

// A missing rule or any word other than "every" and "auto" falls to the account's default. That
// text holds a line break, so it takes two lines in the row.
std::string approvals(const std::optional<std::string>& rule) {
    if (rule == "every") return "every change waits for you in the morvu app";
    if (rule == "auto") return "full auto, nothing waits";
    return "changes that reach your users or can't be undone wait for you\nin the morvu app";
}

using TextLayout::withoutTrailingSpaces;

} // namespace

std::string use(const QuotaUse& counter, std::string_view label, Clock::Moment now) {
    std::string line = Format::number(counter.used) + " of " + Format::number(counter.limit) + " " + std::string(label);
    // A counter without resetsAt ends after the label, with no reset part.
    if (counter.resetsAt) line += ", resets " + Format::moment(*counter.resetsAt, now);
    return line;
}

std::vector<std::string> whoami(const Me& me, bool fromEnvironment, TextStyle style, Clock::Moment now) {
    const Grant& grant = me.grant;
    // The service's words are shown on one line, without any control character that could restyle
    // the terminal.
    const std::string client = Unicode::onOneLine(grant.client);
    // An empty grant name shows the client alone; otherwise the client follows the name, dimmed
    // after a middle dot.
    std::string name = grant.name.empty() ? client : Unicode::onOneLine(grant.name) + " " + style.dim("· " + client);

    std::string apps = "every app";
    // Without appIds the sign-in covers every app. An empty list still counts and shows "0 apps".
    if (grant.appIds) {
        auto count = static_cast<std::int64_t>(grant.appIds->size());
        apps = Format::number(count) + (count == 1 ? " app" : " apps");
    }

    std::vector<std::string> scopes;
    for (const auto& scope : grant.scopes) scopes.push_back(Unicode::onOneLine(scope));
    // The scopes are joined by ", " and wrapped to the value column, then rejoined with line
    // feeds, so a long scope list fills several lines under "Allowed".
    std::string allowed = Format::joined(wrapped(Format::joined(scopes, ", "), allowedWidth), "\n");

    std::vector<std::pair<std::string, std::string>> rows{
        {"Name", name}, {"Apps", apps}, {"Allowed", allowed}, {"Approvals", approvals(grant.approvals)}};
    if (fromEnvironment) rows.emplace_back("Token", "from MORVU_TOKEN");

    std::vector<TextLayout::Lines> sections{TextLayout::section("This sign-in", TextLayout::labelled(rows, style), style)};
    if (me.quota)
        sections.push_back(TextLayout::section(
            "Calls", {use(me.quota->window, "this 5-hour window", now), use(me.quota->week, "this week", now)}, style));

    // Without an email the title falls back to a generic account name.
    std::string title = me.email ? Unicode::onOneLine(*me.email) : "your morvu account";
    std::vector<std::string> lines;
    for (auto& line : TextLayout::page(title, "", sections, style)) lines.push_back(withoutTrailingSpaces(std::move(line)));
    return lines;
}

} // namespace AccountText
} // namespace morvu
