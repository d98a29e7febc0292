/*
 * Builds the check-ins lines for one app. `products` walks a fixed list of five products. Each
 * product holds a reference to its last check-in moment and a note, and becomes a row of mark and
 * name, when it checked in, and a dim note, which `table` aligns. The notes come from `policies`
 * (update versions per platform), the count of experiments, and `analyticsNote`. `joinedBy` glues
 * the pieces of each note, and `fromService` puts every string from the service on one line before
 * it is shown.
 */
#include "MorvuCLI/Kit/CheckInsText.h"

#include <optional>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Kit/KitText.h"

namespace morvu::MorvuKitText {
namespace checkins_detail {

// The service's words reach a terminal.
// On one line, as everything of a page is: a line break or a tab shows as a space.
std::string fromService(std::string_view text) { return Unicode::onOneLine(text); }

// The separator goes only between parts, so no parts give "" and one part comes back alone;
// {"a","b","c"} with " and " gives "a and b and c".
std::string joinedBy(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// The levels joined by " and ", then "expanded on" and "real-time on" when set, all joined by ",
// ": levels {"a","b"} with both switches give "a and b, expanded on, real-time on"; nothing set
// gives an empty note.
std::string analyticsNote(const MorvuKitApp& app) {
    std::vector<std::string> parts;
    if (app.analyticsLevels) {
        std::vector<std::string> levels;
        for (const auto& level : *app.analyticsLevels) levels.push_back(fromService(level));
        parts.push_back(joinedBy(levels, " and "));
    }
    if (app.expandedAnalytics) parts.push_back("expanded on");
    if (app.realTimeAnalytics) parts.push_back("real-time on");
    return joinedBy(parts, ", ");
}

} // namespace checkins_detail

using namespace checkins_detail;

std::vector<std::string> products(const MorvuKitApp& app, const TextStyle& style, Clock::Moment now) {
    struct Product {
        const char* name;
        // A reference into `app`, so the list is good only while `app` lives; it is used within
        // this call alone.
        const std::optional<Moment>& checkedIn;
        std::string note;
    };
    // Empty rather than "0 running" when there are no experiments, so the note cell stays blank.
    const std::string running =
        app.experiments.empty() ? "" : Format::number(static_cast<std::int64_t>(app.experiments.size())) + " running";
    const Product list[] = {
        {"Updates", app.updatesCheckedAt, policies(app.platforms)},
        {"Experiments", app.experimentsCheckedAt, running},
        {"Analytics", app.analyticsCheckedAt, analyticsNote(app)},
        {"Purchases", app.purchasesCheckedAt, ""},
        {"Flags", app.flagsCheckedAt, ""},
    };
    std::vector<Row> rows;
    for (const auto& product : list) {
        // A filled green circle for a product that has checked in, a hollow dim one for a product
        // that never has.
        const std::string mark = product.checkedIn ? style.green("\u25CF") : style.dim("\u25CB");
        rows.push_back({mark + " " + product.name,
                        product.checkedIn ? "checked in " + Format::ago(*product.checkedIn, now) : "never checked in",
                        style.dim(product.note)});
    }
    return table(rows);
}

std::string policies(const std::vector<UpdatePlatform>& platforms) {
    std::vector<std::string> parts;
    bool latestSaid = false;
    for (const auto& platform : platforms) {
        // A platform with neither version adds nothing, not even its name.
        if (!platform.latest && !platform.minimumVersion) continue;
        std::string part = Format::platform(platform.platform);
        if (platform.latest) {
            // Only the first platform with a latest version gets the word "latest"; later ones
            // show just the version, as in "iPhone latest 2.1; Mac 1.4".
            part += (latestSaid ? " " : " latest ") + fromService(platform.latest->version);
            latestSaid = true;
        }
        // The comma ties the minimum to a latest shown just before it; without a latest, the
        // minimum follows the platform's name after a space.
        if (platform.minimumVersion) part += (platform.latest ? ", minimum " : " minimum ") + fromService(*platform.minimumVersion);
        parts.push_back(std::move(part));
    }
    return joinedBy(parts, "; ");
}

} // namespace morvu::MorvuKitText
