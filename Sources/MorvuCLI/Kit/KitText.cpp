/*
 * Shared pieces of the kit texts: table trims rows before Columns lays them out, dot picks a
 * flag's mark from its App Store serving alone, and day formats a date in the user's zone.
 */
#include "MorvuCLI/Kit/KitText.h"

#include <cstddef>

#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::MorvuKitText {

std::vector<std::string> table(const std::vector<Row>& rows) {
    std::vector<Row> trimmed;
    trimmed.reserve(rows.size());
    for (const auto& row : rows) {
        std::size_t end = row.size();
        while (end > 0 && TextStyle::plain(row[end - 1]).empty()) --end;
        trimmed.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return Columns::laidOut(trimmed);
}

std::string dot(const FeatureFlag& flag, const TextStyle& style, Clock::Moment now) {
    const char* full = "\u25CF";
    if (flag.off) return style.red(full);
    const FlagServe& serve = flag.serve;
    const auto rollout = serve.rollout(now);
    // Any stepped rollout with a step ahead, paused, or without a position is amber before its
    // share is looked at.
    if (serve.steps && (!rollout || rollout->next || serve.pausedAt)) return style.amber(full);
    // A rollout's share outranks percent; a rollout at 100 with no step ahead falls through, and
    // the value decides the mark.
    const auto share = rollout ? std::optional(rollout->percent) : serve.percent;
    if (share && *share < 100) return style.amber(full);
    if (serve.value.boolValue() == false) return style.dim("\u25CB");
    if (flag.defaultValue && flag.defaultValue->description() == serve.value.description()) return style.dim("\u25CB");
    return style.green(full);
}

std::string day(Clock::Moment date, Clock::Moment now) {
    const auto zone = Icu::userZone();
    const UDate when = Icu::udate(date);
    const bool sameYear = Icu::datePattern(when, "y", *zone) == Icu::datePattern(Icu::udate(now), "y", *zone);
    return Icu::date(when, sameYear ? "MMMd" : "yMMMd", *zone);
}

} // namespace morvu::MorvuKitText
