/*
 * Turns store versions, planned version changes, locale lists, category and event updates and
 * asset pulls into printable lines or sentences. table is the shared column layout: it trims
 * trailing empty cells, lets Format::table align them and splits the result at line feeds. rows
 * and versions build on table, and pulled builds on rows. The sentence builders collect clauses in
 * a vector, name the subject in full only in the first clause, and join the clauses through
 * ReleaseCheck::list or joined.
 */
#include "MorvuCLI/Versions/ReleaseText.h"
#include "MorvuCLI/Core/Unicode.h"

#include <algorithm>
#include <cctype>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Release/ReleaseCheck.h"

namespace morvu::ReleaseText {

namespace {

// Puts `between` only between parts: {"a","b"} with ", " gives "a, b", and an empty list gives the
// empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(between);
        out.append(parts[i]);
    }
    return out;
}

std::string lowered(std::string_view text) { return Unicode::asciiLowered(text); }

// States in which a version is neither with App Review nor out: drawn with the hollow dot.
bool isIdle(std::string_view state) {
    // Compared exactly, so the state must already be in this lower-case, unspaced form.
    static constexpr std::string_view idle[] = {"prepareforsubmission", "developerrejected", "replacedwithnewversion",
                                                "removedfromsale", "developerremovedfromsale"};
    return std::find(std::begin(idle), std::end(idle), state) != std::end(idle);
}

std::string note(const StoreVersion& v, Clock::Moment now) {
    // A live version still rolling out shows only its phase state; once its phases are complete it
    // falls through to the checks below.
    if (v.live && v.phased && v.phased->state != "complete") return Format::phased(v.phased->state);
    if (!v.editable && !v.inReview) return {};
    std::vector<std::string> parts;
    // The goes-out text comes first, then "in phases", joined by ", "; with neither, the note is
    // empty.
    if (auto goes = Format::goesOut(v.releaseType, v.earliestReleaseDate, now); !goes.empty())
        parts.push_back(std::move(goes));
    if (v.phased) parts.emplace_back("in phases");
    return joined(parts, ", ");
}

} // namespace

Lines table(const Rows& rows) {
    // No rows give no lines at all, where splitting an empty text below would give one empty line.
    if (rows.empty()) return {};
    Rows trimmed;
    trimmed.reserve(rows.size());
    for (const auto& row : rows) {
        auto end = row.size();
        while (end > 0 && row[end - 1].empty()) --end;
        trimmed.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(end));
    }
    const auto text = Format::table(trimmed);
    Lines lines;
    std::size_t start = 0;
    // Splits at each "\n": a text ending in "\n" leaves a last empty line, and a text without any
    // is a single line.
    while (true) {
        const auto at = text.find('\n', start);
        if (at == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return lines;
}

Lines section(std::string_view title, const Lines& lines, TextStyle style) {
    Lines out{style.bold(title)};
    for (const auto& line : lines) out.push_back(line.empty() ? line : "  " + line);
    return out;
}

Lines rows(const Rows& rows) {
    Lines out = table(rows);
    // A row without cells stays an empty line rather than two blanks.
    for (auto& line : out)
        if (!line.empty()) line.insert(0, "  ");
    return out;
}

std::string dot(const StoreVersion& version, TextStyle style) {
    const auto decision = version.decision();
    // Live or approved is checked first, so a live version is green whatever its state says.
    if (version.live || decision == StoreVersion::Decision::approved) return style.green("\u25CF");
    if (decision == StoreVersion::Decision::rejected) return style.red("\u25CF");
    if (isIdle(version.state)) return style.dim("\u25CB");
    return style.amber("\u25CF");
}

Lines versions(const std::vector<StoreVersion>& versions, TextStyle style, Clock::Moment now) {
    Rows cells;
    cells.reserve(versions.size());
    for (const auto& v : versions) {
        std::string build;
        // A build without a number shows as "(?)"; no build leaves the cell empty.
        if (v.build) build = style.dim("(" + Format::shown(v.build->number.value_or("?")) + ")");
        cells.push_back({
            dot(v, style) + " " + Format::platform(v.platform),
            Format::shown(v.version),
            build,
            v.live ? "on the App Store" : Format::storeState(v.state),
            style.dim(note(v, now)),
        });
    }
    return table(cells);
}

std::string versionChange(std::string_view version, const std::optional<std::string>& build,
                          const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& earliest,
                          bool copyright, bool done, Clock::Moment now) {
    std::vector<std::string> parts;
    // The first part names the version; later ones say "it" or "its".
    auto whose = [&] { return parts.empty() ? possessive(version) : std::string("its"); };
    auto which = [&] { return parts.empty() ? std::string(version) : std::string("it"); };

    if (build) parts.push_back(std::string(done ? "attached" : "attach") + " build " + *build + " to " + std::string(version));
    // A moment without a release type only moves the date; with a type, the moment goes into that
    // type's clause instead.
    if (!releaseType && earliest)
        parts.push_back(std::string(done ? "moved " : "move ") + whose() + " release to " + Format::moment(*earliest, now));
    if (releaseType) {
        std::string how;
        // Any type other than manual and afterapproval reads as a scheduled release, whose moment
        // is named when one is given.
        if (*releaseType == "manual")
            how = "wait for you to release it";
        else if (*releaseType == "afterapproval")
            how = "go out once approved";
        else
            how = earliest ? "go out " + Format::moment(*earliest, now) : "go out on its day";
        parts.push_back("set " + which() + " to " + how);
    }
    if (copyright) parts.push_back("set " + whose() + " copyright");

    std::string sentence = ReleaseCheck::list(parts, false);
    // Only a done sentence is capitalised, and only its first byte.
    if (done && !sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

std::string possessive(std::string_view name) {
    return std::string(name) + (!name.empty() && name.back() == 's' ? "'" : "'s");
}

std::string languages(const std::vector<std::string>& locales) {
    // Five or more locales become a count, so five give "5 languages"; four or fewer are listed.
    if (locales.size() > 4) return std::to_string(locales.size()) + " languages";
    return ReleaseCheck::list(locales, false);
}

std::string ofLanguages(const std::vector<std::string>& locales) {
    // By count, not by the last letter: "en-US's", never "en-US'".
    return languages(locales) + (locales.size() > 4 ? "'" : "'s");
}

std::string categoriesSet(const std::optional<std::string>& primary, const std::vector<std::string>& subcategories,
                          const std::optional<std::string>& secondary,
                          const std::vector<std::string>& secondarySubcategories) {
    auto named = [](const std::string& category, const std::vector<std::string>& subs) {
        return subs.empty() ? category : category + " (" + joined(subs, ", ") + ")";
    };
    std::vector<std::string> parts;
    if (primary) parts.push_back("Set the primary category to " + named(*primary, subcategories));
    if (secondary) {
        // Whether the primary clause came first decides the capital and whether "category" is said
        // again, since both clauses are joined with " and ".
        const bool afterPrimary = !parts.empty();
        // Matched ignoring ASCII case, so "None" and "NONE" also take the secondary off.
        if (lowered(*secondary) == "none")
            parts.emplace_back(afterPrimary ? "took the secondary off" : "Took the secondary category off");
        else
            parts.push_back((afterPrimary ? "the secondary to " : "Set the secondary category to ") +
                            named(*secondary, secondarySubcategories));
    }
    // With neither category given, parts is empty and the result is the check mark followed by a
    // lone period.
    return "\u2713 " + joined(parts, " and ") + ".";
}

std::string eventChange(std::string_view name, const std::vector<EventChange>& changes) {
    std::vector<std::string> parts;
    for (const auto& change : changes)
        parts.push_back((parts.empty() ? possessive(name) : std::string("its")) + " " + change.what + " to " + change.to);
    return "\u2713 Set " + ReleaseCheck::list(parts, false) + ".";
}

Lines pulled(const Rows& rows, std::string_view of, std::int64_t unchanged, const std::set<AssetKind>& kinds,
             TextStyle style) {
    const auto n = static_cast<std::int64_t>(rows.size());
    std::string head = style.line("\u2713 Wrote " + Format::number(n) + (n == 1 ? " display" : " displays") + " of " +
                                  std::string(of));
    if (unchanged > 0) head += " " + style.dim("(" + std::to_string(unchanged) + " unchanged)");
    head += ":";

    Lines out{head};
    for (auto& line : ReleaseText::rows(rows)) out.push_back(std::move(line));

    std::vector<AssetKind> present;
    // Walks AssetKinds::all rather than the set, so folders come in that list's order.
    for (AssetKind kind : AssetKinds::all)
        if (kinds.contains(kind)) present.push_back(kind);
    std::string commit;
    // One kind names its pulled.json path; several name their folders with "metadata/" only before
    // the first, as "metadata/a/ and b/"; no kinds take the second form with an empty list.
    if (present.size() == 1) {
        commit = "Commit metadata/" + std::string(AssetKinds::command(present.front())) + "/pulled.json with them.";
    } else {
        std::vector<std::string> folders;
        for (AssetKind kind : present)
            folders.push_back((folders.empty() ? "metadata/" : "") + std::string(AssetKinds::command(kind)) + "/");
        commit = "Commit the pulled.json in " + ReleaseCheck::list(folders, false) + ".";
    }
    out.push_back(style.dim(commit));
    return out;
}

} // namespace morvu::ReleaseText
