/*
 * Renders versions as aligned rows and version changes as one sentence. Each row takes its colour
 * from dot, a state column that the live flag overrides, and a note on how the version goes out.
 * versionChange collects clauses in a fixed order and joins them with Format::list, capitalising
 * only in the done form.
 */
#include "MorvuCLI/Versions/VersionText.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::VersionText {

namespace {

// States in which a version is neither with App Review nor out: drawn with the hollow dot.
bool isIdle(std::string_view state) {
    // Only these five exact words count as idle; any other word, known or not, is not.
    static constexpr std::string_view idle[] = {"prepareforsubmission", "developerrejected", "replacedwithnewversion",
                                                "removedfromsale", "developerremovedfromsale"};
    return std::find(std::begin(idle), std::end(idle), state) != std::end(idle);
}

// A live version with an unfinished phased release shows only its phase. Otherwise only editable
// or in-review versions get a note, the goes-out text then "in phases", joined with ", ". Any
// other version, including a live one with no running phase, gets an empty note.
std::string note(const StoreVersion& v, Clock::Moment now) {
    if (v.live && v.phased && v.phased->state != "complete") return Format::phased(v.phased->state);
    if (!v.editable && !v.inReview) return {};
    std::vector<std::string> parts;
    if (auto goes = Format::goesOut(v.releaseType, v.earliestReleaseDate, now); !goes.empty())
        parts.push_back(std::move(goes));
    if (v.phased) parts.emplace_back("in phases");
    return Format::joined(parts, ", ");
}

} // namespace

std::string dot(const StoreVersion& version, TextStyle style) {
    const auto decision = version.decision();
    // The service's live flag wins over the state word, so a live version is green whatever its
    // state. "developerrejected" decides as withdrawn, not rejected, so it falls through to the
    // idle check and gets the dim hollow dot.
    if (version.live || decision == StoreVersion::Decision::approved) return style.green("\u25CF");
    if (decision == StoreVersion::Decision::rejected) return style.red("\u25CF");
    if (isIdle(version.state)) return style.dim("\u25CB");
    return style.amber("\u25CF");
}

Lines versions(const std::vector<StoreVersion>& versions, TextStyle style, Clock::Moment now) {
    std::vector<Columns::Row> cells;
    cells.reserve(versions.size());
    for (const auto& v : versions) {
        std::string build;
        // A cell is one line: a line break or a tab in the service's text shows as a space.
        if (v.build) build = style.dim("(" + Unicode::onOneLine(v.build->number.value_or("?")) + ")");
        cells.push_back({
            dot(v, style) + " " + Format::platform(v.platform),
            Unicode::onOneLine(v.version),
            build,
            v.live ? "on the App Store" : Format::storeState(v.state),
            style.dim(note(v, now)),
        });
    }
    return Columns::lines(cells);
}

std::string versionChange(std::string_view version, const std::optional<std::string>& build,
                          const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& earliest,
                          bool copyright, bool done, Clock::Moment now) {
    std::vector<std::string> parts;
    // The first part names the version; later ones say "it" or "its".
    auto whose = [&] { return parts.empty() ? Format::possessive(version) : std::string("its"); };
    auto which = [&] { return parts.empty() ? std::string(version) : std::string("it"); };

    // The build's number may be the one App Store Connect gave the newest build.
    if (build)
        parts.push_back(std::string(done ? "attached" : "attach") + " build " + Unicode::onOneLine(*build) + " to " +
                        std::string(version));
    // A date on its own moves the release. With a release type, the date is folded into the
    // scheduled wording below instead.
    if (!releaseType && earliest)
        parts.push_back(std::string(done ? "moved " : "move ") + whose() + " release to " + Format::moment(*earliest, now));
    if (releaseType) {
        std::string how;
        if (*releaseType == "manual")
            how = "wait for you to release it";
        else if (*releaseType == "afterapproval")
            how = "go out once approved";
        else
            how = earliest ? "go out " + Format::moment(*earliest, now) : "go out on its day";
        parts.push_back("set " + which() + " to " + how);
    }
    if (copyright) parts.push_back("set " + whose() + " copyright");

    std::string sentence = Format::list(parts, false);
    // Only the first byte is upper-cased, after the unsigned char cast that std::toupper requires;
    // an empty sentence, when nothing changes, stays empty.
    if (done && !sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

} // namespace morvu::VersionText
