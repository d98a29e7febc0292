/*
 * Formats TestFlight builds as terminal text: one-line names, follow-up commands, aligned build
 * tables, confirmations, state dots, days left and short dates. Service text goes through
 * Unicode::onOneLine before it lands in a line. Build tables pass through rows, which hands the
 * cells to Columns::lines for alignment. day is the only function here that consults the time
 * zone, through ICU.
 */
#include "MorvuCLI/TestFlight/BuildText.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::TestFlightText {

namespace buildTextDetail {

std::string quotedList(const std::vector<std::string>& names) {
    std::vector<std::string> quoted;
    quoted.reserve(names.size());
    // Each name is flattened before quoting, so a line break in a group name can't split the
    // confirmation.
    for (const auto& name : names) quoted.push_back("\"" + Unicode::onOneLine(name) + "\"");
    return Format::list(quoted, false);
}

} // namespace buildTextDetail

std::string version(std::string_view platform, const std::optional<std::string>& version, std::string_view build,
                    const TextStyle& style) {
    // Format::version gets no number; the number is appended here so it can be dimmed on its own.
    return Format::version(platform, version, std::nullopt) + " " +
           style.dim("(" + Unicode::onOneLine(build) + ")");
}

std::string command(std::string_view verb, std::string_view build, std::string_view platform,
                    std::string_view options) {
    // ios takes no flag; any other platform gets "--platform" with a shell-quoted value.
    std::string all = platform != "ios" ? "--platform " + Format::shellWord(platform) : "";
    // Options follow the platform flag, joined by a space only when both are present.
    if (!options.empty()) all += (all.empty() ? "" : " ") + std::string(options);
    return Next::words("morvu builds " + std::string(verb), {build}, all);
}

std::vector<std::string> builds(const std::vector<ManagedBuild>& list, const TextStyle& style,
                                Clock::Moment now) {
    std::vector<std::vector<std::string>> table;
    table.reserve(list.size());
    for (const auto& build : list) {
        std::string state = Format::buildState(build.state);
        // A stuck build keeps its state's words, with " (stuck)" appended.
        if (build.stuck) state += " (stuck)";
        std::string last;
        // A cell is one line: a line break or a tab in the service's text shows as a space.
        if (build.uploadError) last = Unicode::onOneLine(*build.uploadError);
        else if (build.state != "expired") last = style.dim(daysLeft(build.expiresAt, now));
        table.push_back({
            buildDot(build.state, style) + " " + Format::platform(build.platform),
            build.version ? Unicode::onOneLine(*build.version) : std::string(),
            style.dim("(" + Unicode::onOneLine(build.number) + ")"),
            state,
            "uploaded " + Format::ago(build.uploadedAt, now),
            last,
        });
    }
    return rows(table);
}

std::string latest(const ManagedBuild& build, const TextStyle& style) {
    std::string line;
    // With no version, the line starts with the bracketed number.
    if (build.version) line = Unicode::onOneLine(*build.version) + " ";
    return line + style.dim("(" + Unicode::onOneLine(build.number) + ")") + " " + Format::buildState(build.state);
}

std::string waiting(std::string_view state) {
    if (state == "internalonly") return "ready for internal testers";
    return Format::buildState(state);
}

std::string distributed(std::string_view build, const std::vector<std::string>& into,
                        const std::vector<std::string>& outOf) {
    const std::string name(build);
    if (outOf.empty()) return "\u2713 Put " + name + " in " + buildTextDetail::quotedList(into) + ".";
    if (into.empty()) return "\u2713 Took " + name + " out of " + buildTextDetail::quotedList(outOf) + ".";
    return "\u2713 Put " + name + " in " + buildTextDetail::quotedList(into) + " and took it out of " +
           buildTextDetail::quotedList(outOf) + ".";
}

std::string setTestInfo(const std::vector<std::string>& keys, std::string_view language) {
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"description", "description"},
        {"feedbackEmail", "feedback email"},
        {"marketingUrl", "marketing URL"},
        {"privacyPolicyUrl", "privacy policy URL"},
    };
    std::vector<std::string> words;
    // The table's order decides the order of the words, not the order of keys; unknown keys match
    // nothing.
    for (const auto& [key, name] : named)
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) words.emplace_back(name);
    return "\u2713 Set the test information in " + std::string(language) + ": its " +
           Format::list(words, false) + ".";
}

std::string setReview(bool contact, bool signIn, bool notes) {
    std::vector<std::string> words;
    if (contact) words.emplace_back("contact");
    if (signIn) words.emplace_back("sign-in");
    if (notes) words.emplace_back("notes");
    return "\u2713 Set what Beta App Review is told: its " + Format::list(words, false) + ".";
}

std::vector<std::string> rows(const std::vector<std::vector<std::string>>& input) { return Columns::lines(input); }

std::string buildDot(std::string_view state, const TextStyle& style) {
    static constexpr std::string_view dot = "\u25CF";
    if (state == "testing" || state == "internalonly") return style.green(dot);
    if (state == "failed" || state == "rejected" || state == "expired") return style.red(dot);
    return style.amber(dot);
}

std::string daysLeft(Clock::Moment expiresAt, Clock::Moment now) {
    // Milliseconds on both sides; a day is 86,400,000 of them. Moments stay within years 0000 to
    // 9999, so the difference can't overflow.
    const std::int64_t left = (expiresAt - now).count();
    if (left <= 0) return "expires today";
    constexpr std::int64_t dayMs = 86'400'000;
    // Rounded up: 1 ms left gives 1 day, exactly 86,400,000 gives 1, and 86,400,001 gives 2.
    const std::int64_t days = left / dayMs + (left % dayMs != 0 ? 1 : 0);
    return Format::number(days) + (days == 1 ? " day left" : " days left");
}

std::vector<std::string> lined(const std::vector<std::int64_t>& counts, std::string_view one,
                               std::string_view several) {
    std::vector<std::string> numbers;
    numbers.reserve(counts.size());
    std::size_t widest = 0;
    for (auto count : counts) {
        numbers.push_back(Format::number(count));
        // Width is measured in bytes of the formatted number, so counts {1, 12} pad to " 1" and
        // "12".
        widest = std::max(widest, numbers.back().size());
    }
    std::vector<std::string> lines;
    lines.reserve(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i)
        lines.push_back(std::string(widest - numbers[i].size(), ' ') + numbers[i] + " " +
                        std::string(counts[i] == 1 ? one : several));
    return lines;
}

std::string day(Clock::Moment moment, Clock::Moment now) {
    const auto zone = Icu::userZone();
    const UDate when = Icu::udate(moment);
    // Both years are formatted in the user's zone, so "this year" follows the local calendar
    // rather than UTC.
    const bool sameYear = Icu::date(when, "y", *zone) == Icu::date(Icu::udate(now), "y", *zone);
    return Icu::date(when, sameYear ? "MMMd" : "yMMMd", *zone);
}

} // namespace morvu::TestFlightText
