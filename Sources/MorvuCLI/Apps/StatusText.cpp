/*
 * Builds the status page as groups of lines, each line paired with its visible width so that
 * styling never skews alignment. lines() gathers the version groups (from the store versions when
 * given, otherwise from the app record), the TestFlight group, the figures and the chart ranks. It
 * then flattens the groups with a blank line between each. The widest line sets the width the
 * header spans, with the bundle ID and app ID pushed to its right end. The rows of version and
 * build tables share one column layout, measured in graphemes of their unstyled text.
 */
#include "MorvuCLI/Apps/StatusText.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string_view>

#include <unicode/numberformatter.h>

#include "MorvuCLI/Apps/AppStates.h"
#include "MorvuCLI/Core/Fmt.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::StatusText {
namespace {

using TextLayout::pad;

// A line as printed and its visible width.
struct Line {
    std::string text;
    // Graphemes of the text with its styles left out; the page width and the header's right edge
    // are both taken from this.
    std::size_t width = 0;
};
using Group = std::vector<Line>;

// One row of a version or build table. Only `dot` carries styles; `build` and `aside` are
// dimmed when laid out.
struct Row {
    std::string dot, platform, version, build, state, aside;
};

// Counts graphemes, so a character built from several code points takes one column, as the
// terminal shows it.
std::size_t characters(std::string_view text) { return Unicode::graphemeCount(text); }

// Only for text without styles: the width is counted on the text exactly as given.
Line plainLine(std::string text) {
    std::size_t width = characters(text);
    return {std::move(text), width};
}

// Pads each column to its widest cell across all the rows passed in, so one table lines up. Cells
// are measured unstyled, and the dot is never padded.
std::vector<Line> columns(const std::vector<Row>& rows, TextStyle style) {
    std::size_t platformWidth = 0, versionWidth = 0, buildWidth = 0, stateWidth = 0;
    for (const auto& row : rows) {
        platformWidth = std::max(platformWidth, characters(row.platform));
        versionWidth = std::max(versionWidth, characters(row.version));
        buildWidth = std::max(buildWidth, characters(row.build));
        stateWidth = std::max(stateWidth, characters(row.state));
    }
    std::vector<Line> lines;
    for (const auto& row : rows) {
        // The state is padded only when an aside follows, with two blanks before it. Otherwise its
        // padding would be trimmed off anyway.
        std::string state = row.aside.empty() ? row.state : pad(row.state, stateWidth) + "  ";
        // A row without a build dims nothing there: dimmed blanks would keep a styled line
        // ending in spaces after the trim.
        auto layout = [&](const std::string& dot, TextStyle with) {
            std::string build = pad(row.build, buildWidth);
            return "  " + dot + " " + pad(row.platform, platformWidth) + "  " + pad(row.version, versionWidth) + "  " +
                   (row.build.empty() ? build : with.dim(build)) + "  " + state + with.dim(row.aside);
        };
        // Laid out twice: styled for printing, and with the dot's styles stripped and no style at
        // all for measuring the width.
        std::string styled = TextLayout::withoutTrailingSpaces(layout(row.dot, style));
        std::string plain = TextLayout::withoutTrailingSpaces(layout(TextStyle::plain(row.dot), TextStyle{}));
        lines.push_back({std::move(styled), characters(plain)});
    }
    return lines;
}

// The width counts the title without its bold styling.
Line heading(std::string_view title, TextStyle style) { return {style.bold(title), characters(title)}; }

// The label dimmed and padded to ten characters, then the value.
Line figure(std::string_view label, const std::string& value, TextStyle style) {
    // label.size() counts bytes, which equals the width for ASCII labels. "Rating" (6) gets four
    // blanks, and a label of ten or more gets none. The value is measured with its styles
    // stripped, since the reviews value may be bold.
    std::string padding(label.size() < 10 ? 10 - label.size() : 0, ' ');
    return {style.dim(label) + padding + value, label.size() + padding.size() + characters(TextStyle::plain(value))};
}

// The rating with one fraction digit in the user's own locale ("4.5", or "4,5" in German):
// the one figure of the tool written the user's way.
std::string oneDecimal(double value) {
    UErrorCode status = U_ZERO_ERROR;
    auto text = icu::number::NumberFormatter::withLocale(icu::Locale::getDefault())
                    .precision(icu::number::Precision::fixedFraction(1))
                    .formatDouble(value, status)
                    .toString(status);
    // If ICU fails, the rating still shows with one decimal, but always with a point, whatever the
    // locale.
    if (U_FAILURE(status)) return fmt::format("{:.1f}", value);
    return Icu::utf8(text);
}

enum class Kind { live, review, preparing };

// A version in one of these exact lowercase states is kept even when it is neither editable nor in
// review.
bool keptState(std::string_view state) {
    static constexpr std::array<std::string_view, 7> approved{
        "accepted", "pendingdeveloperrelease", "pendingapplerelease", "processingforappstore",
        "processingfordistribution", "readyfordistribution", "readyforsale"};
    return std::find(approved.begin(), approved.end(), state) != approved.end();
}

std::vector<Group> versionGroups(const std::vector<StoreVersion>& versions, const App& app, TextStyle style,
                                 Clock::Moment now) {
    std::vector<const StoreVersion*> kept;
    std::set<std::string> livePlatforms;
    // Versions are taken in the order given. Only the first live version of each platform is kept:
    // with two live iOS entries, the second is dropped. Non-live versions are kept when editable,
    // in review, or in an approved state.
    for (const auto& v : versions) {
        bool keep = false;
        if (v.live)
            keep = livePlatforms.insert(v.platform).second; // only the first live one of a platform
        else
            keep = v.editable || v.inReview || keptState(v.state);
        if (keep) kept.push_back(&v);
    }
    if (kept.empty()) return {};

    // The app record's release date belongs to its current version, so only the kept live version
    // with that version string shows "released … ago".
    const StoreVersion* released = nullptr;
    if (app.version)
        for (const auto* v : kept)
            if (v->live && v->version == *app.version) {
                released = v;
                break;
            }

    // Live first. The two states still in the developer's hands count as being prepared, and every
    // other state counts as with App Review; for example, "developerrejected" is preparing.
    auto kindOf = [](const StoreVersion& v) {
        if (v.live) return Kind::live;
        if (v.state == "prepareforsubmission" || v.state == "developerrejected") return Kind::preparing;
        return Kind::review;
    };

    std::vector<Row> rows;
    for (const auto* v : kept) {
        Kind kind = kindOf(*v);
        auto decision = v->decision();
        Row row;
        // An approved decision is checked before the kind, so an approved version still with App
        // Review gets a green dot. A rejected one is red, a prepared one a dim hollow circle, and
        // the rest amber.
        if (kind == Kind::live || decision == StoreVersion::Decision::approved)
            row.dot = style.green("●");
        else if (decision == StoreVersion::Decision::rejected)
            row.dot = style.red("●");
        else if (kind == Kind::preparing)
            row.dot = style.dim("○");
        else
            row.dot = style.amber("●");
        row.platform = Format::platform(v->platform);
        row.version = Unicode::onOneLine(v->version);
        // A build without a number shows as "(?)".
        if (v->build) row.build = "(" + Unicode::onOneLine(v->build->number.value_or("?")) + ")";

        auto append = [&row](const std::string& more) { row.state += (row.state.empty() ? "" : ", ") + more; };
        // A live row adds a phased release only while it is still running; a non-live row shows
        // its store state and any phased state.
        if (kind == Kind::live) {
            if (v == released && app.versionReleasedAt) row.state = "released " + Format::ago(*app.versionReleasedAt, now);
            if (v->phased && v->phased->state != "complete") append(Format::phased(v->phased->state));
        } else {
            row.state = Format::storeState(v->state);
            if (v->phased) append(Format::phased(v->phased->state));
        }
        // The release timing is shown only for versions that are editable or in review and carry a
        // release type.
        if ((v->editable || v->inReview) && v->releaseType)
            row.aside = Format::goesOut(v->releaseType, v->earliestReleaseDate, now);
        rows.push_back(std::move(row));
    }
    // columns() keeps the order of `rows`, which follows `kept`, so laidOut[i] is the line of
    // kept[i]; the grouping below relies on that index match.
    auto laidOut = columns(rows, style);

    // The first kept version waiting for its developer's release. Its state is neither live nor
    // preparing, so it falls in the review group, which is why the hint is added only there.
    const StoreVersion* toRelease = nullptr;
    for (const auto* v : kept)
        if (v->state == "pendingdeveloperrelease") {
            toRelease = v;
            break;
        }

    std::vector<Group> groups;
    static constexpr std::array<std::pair<Kind, std::string_view>, 3> titles{
        {{Kind::live, "On the App Store"}, {Kind::review, "With App Review"}, {Kind::preparing, "Being prepared"}}};
    // Groups come out in the fixed order live, review, preparing. Empty ones are skipped, and each
    // starts with its heading.
    for (const auto& [kind, title] : titles) {
        Group group;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kindOf(*kept[i]) == kind) group.push_back(laidOut[i]);
        if (group.empty()) continue;
        group.insert(group.begin(), heading(title, style));
        if (kind == Kind::review && toRelease) {
            // The platform as the service wrote it, quoted: cleaned first, it could name another;
            // one no shell word can hold gets no hint.
            std::string hint =
                Next::hint("  Release it with morvu release now --platform ", Format::shellWord(toRelease->platform), ".");
            if (!hint.empty()) group.push_back({style.dim(hint), characters(hint)});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Uses the app record alone: its current version, then app review and release-waiting entries
// together under "With App Review". No group for versions being prepared is possible here.
std::vector<Group> fallbackGroups(const App& app, TextStyle style, Clock::Moment now) {
    std::vector<Group> groups;
    if (app.version) {
        std::string line = "  " + Unicode::onOneLine(*app.version);
        if (app.versionReleasedAt) line += ", released " + Format::ago(*app.versionReleasedAt, now);
        groups.push_back({heading("On the App Store", style), plainLine(std::move(line))});
    }
    Group review;
    for (const auto& reviewing : app.appReview) review.push_back(plainLine("  " + Format::review(reviewing, now)));
    for (const auto& waiting : app.waitingRelease)
        review.push_back(plainLine("  " + Format::release(waiting, now)));
    if (!review.empty()) {
        review.insert(review.begin(), heading("With App Review", style));
        groups.push_back(std::move(review));
    }
    return groups;
}

// With neither builds nor a tester count, no group is made. A tester count alone still gives the
// heading and its count line.
Group testFlight(const AppStatus& status, TextStyle style, Clock::Moment now) {
    static const std::vector<Build> none;
    const auto& builds = status.builds ? *status.builds : none;
    if (builds.empty() && !status.testers) return {};
    std::vector<Row> rows;
    for (const auto& build : builds) {
        Row row;
        row.dot = style.dim("◌");
        row.platform = Format::platform(build.platform);
        row.version = Unicode::onOneLine(build.version.value_or(""));
        row.build = "(" + Unicode::onOneLine(build.number) + ")";
        // The build state, when present, comes before the upload age, joined by ", ".
        if (build.state) row.state = Format::buildState(*build.state) + ", ";
        row.state += "uploaded " + Format::ago(build.uploadedAt, now);
        rows.push_back(std::move(row));
    }
    Group group{heading("TestFlight", style)};
    for (auto& line : columns(rows, style)) group.push_back(std::move(line));
    // Indented four blanks, deeper than the build rows' two.
    if (status.testers) group.push_back(plainLine("    " + Format::count(*status.testers, "tester", "testers")));
    return group;
}

Group figures(const AppStatus& status, TextStyle style) {
    Group group;
    if (status.rating) {
        const auto& r = *status.rating;
        group.push_back(figure("Rating",
                               oneDecimal(r.average) + "★ from " + Format::count(r.count, "rating", "ratings") + " in " +
                                   Format::count(r.countries, "country", "countries"),
                               style));
    }
    // Unread reviews take precedence: 3 unread of 40 gives a bold "3 unread" followed by " of 40".
    // With none unread it gives "40, all read", and with no reviews "none yet".
    std::string reviews;
    if (status.unreadReviews > 0)
        reviews = style.bold(Format::number(status.unreadReviews) + " unread") + " of " + Format::number(status.reviews);
    else if (status.reviews != 0)
        reviews = Format::number(status.reviews) + ", all read";
    else
        reviews = "none yet";
    group.push_back(figure("Reviews", reviews, style));
    return group;
}

std::optional<Group> charts(const AppStatus& status, std::int64_t shown, TextStyle style) {
    // Only a pre-launch app outside every chart gets no charts line at all. Otherwise the group
    // always begins with the "Charts" figure.
    if (status.charts <= 0) {
        if (status.app.preLaunch) return std::nullopt;
        return Group{figure("Charts", "not in a top 100 right now", style)};
    }
    Group group{figure("Charts",
                       std::to_string(status.charts) + " in " + Format::count(status.countries, "country", "countries"),
                       style)};

    // A negative `shown` counts as 0, and the count never exceeds the ranks available. For
    // example, shown 5 with 12 ranks lists 5 rows and then "…and 7 more".
    std::size_t listed = std::min(status.ranks.size(), static_cast<std::size_t>(std::max<std::int64_t>(shown, 0)));
    std::vector<std::array<std::string, 4>> cells;
    std::array<std::size_t, 3> widths{};
    for (std::size_t i = 0; i < listed; ++i) {
        const Rank& rank = status.ranks[i];
        std::string change = Format::change(rank);
        std::string storefront = Unicode::onOneLine(rank.storefront);
        // Only ASCII a–z are raised, so the bytes of any non-ASCII text pass through unchanged.
        std::transform(storefront.begin(), storefront.end(), storefront.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        std::string chart = Unicode::onOneLine(rank.chart);
        if (rank.platform != "iphone") chart += ", " + Format::platform(rank.platform);
        // With no change to report, an en dash fills the cell so the column isn't left blank.
        cells.push_back({"  #" + std::to_string(rank.rank), change.empty() ? "–" : change, storefront, chart});
        for (std::size_t c = 0; c < 3; ++c) widths[c] = std::max(widths[c], characters(cells.back()[c]));
    }
    for (std::size_t i = 0; i < listed; ++i) {
        const auto& cell = cells[i];
        // The colour comes from the unpadded cell: new ranks are bold, rises green, falls amber,
        // and anything else dim. The width is measured on the same padded cell without its style.
        std::string change = pad(cell[1], widths[1]);
        if (status.ranks[i].isNew)
            change = style.bold(change);
        else if (cell[1].starts_with("▲"))
            change = style.green(change);
        else if (cell[1].starts_with("▼"))
            change = style.amber(change);
        else
            change = style.dim(change);
        std::string rank = pad(cell[0], widths[0]), storefront = pad(cell[2], widths[2]);
        group.push_back({rank + "  " + change + "  " + storefront + "  " + cell[3],
                         characters(rank + "  " + pad(cell[1], widths[1]) + "  " + storefront + "  " + cell[3])});
    }
    if (listed < status.ranks.size()) {
        std::string more = "  …and " + std::to_string(status.ranks.size() - listed) + " more (--ranks)";
        group.push_back({style.dim(more), characters(more)});
    }
    return group;
}

// gap is the page width minus both ends. Width 40 with ends of 10 and 20 gives 10 blanks, so the
// IDs end at the page's right edge. A page too narrow for four blanks gets three, and the header
// then runs past the width. The blank second line separates the header from the groups.
std::vector<std::string> header(const App& app, std::size_t width, TextStyle style) {
    std::string name = Unicode::onOneLine(app.name);
    std::string left = name + (app.preLaunch ? "  pre-launch" : "");
    std::string right = Unicode::onOneLine(app.bundleId) + " · " + std::to_string(app.id);
    auto gap = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(characters(left)) -
               static_cast<std::int64_t>(characters(right));
    std::string spaces(static_cast<std::size_t>(gap >= 4 ? gap : 3), ' ');
    std::string line = style.bold(name) + (app.preLaunch ? style.dim("  pre-launch") : "") + spaces + style.dim(right);
    return {line, ""};
}

} // namespace

std::vector<std::string> lines(const AppStatus& status, const std::optional<std::vector<StoreVersion>>& versions,
                               std::int64_t ranks, TextStyle style, Clock::Moment now) {
    std::vector<Group> groups =
        versions ? versionGroups(*versions, status.app, style, now) : fallbackGroups(status.app, style, now);
    if (auto builds = testFlight(status, style, now); !builds.empty()) groups.push_back(std::move(builds));

    auto chartLines = charts(status, ranks, style);
    Group figureGroup = figures(status, style);
    // A charts group of a single line joins the figures group instead of standing alone. That
    // happens with "not in a top 100", or with a chart count when no ranks are listed and none are
    // left over.
    if (chartLines && chartLines->size() == 1) {
        figureGroup.push_back(chartLines->front());
        groups.push_back(std::move(figureGroup));
    } else {
        groups.push_back(std::move(figureGroup));
        if (chartLines && !chartLines->empty()) groups.push_back(std::move(*chartLines));
    }

    std::vector<Line> flat;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The separating blank line has width 0, so it never sets the page width.
        if (g > 0) flat.push_back({"", 0});
        for (auto& line : groups[g]) flat.push_back(std::move(line));
    }
    std::size_t width = 0;
    for (const auto& line : flat) width = std::max(width, line.width);

    // The header is laid out to the widest body line, so it is built only after every group is
    // known.
    std::vector<std::string> page = header(status.app, width, style);
    for (auto& line : flat) page.push_back(std::move(line.text));
    return page;
}

} // namespace morvu::StatusText
