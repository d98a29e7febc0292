/*
 * Builds the JSON bodies of an asset push from the scanned sets, grouped by locale in byte order
 * with each locale's displays in the order given. `planned` sends every file's encoded fields.
 * `placed` sends the asset ids each changed display is to show, and maps the asset id at each
 * video's position to the video's poster frame.
 */
#include "MorvuCLI/Assets/PushPlan.h"

#include <set>

#include "MorvuCLI/Core/Fields.h"

namespace morvu::PushPlan {

namespace pushPlanDetail {

// The sets' locales, each once, compared by code points (std::string orders bytes, and UTF-8
// keeps code-point order).
template <class Item, class LocaleOf> std::set<std::string> localesOf(const std::vector<Item>& items, LocaleOf of) {
    // The std::set drops repeated locales and sorts them, so "de-DE" comes before "en-US" whatever
    // order the sets arrive in.
    std::set<std::string> locales;
    for (const auto& item : items) locales.insert(of(item));
    return locales;
}

} // namespace pushPlanDetail

Body planned(const std::vector<AssetSet>& sets) {
    Body languages = Body::array();
    // Each locale walks all the sets again and keeps those of that locale; sets keep their given
    // order within it.
    for (const auto& locale : pushPlanDetail::localesOf(sets, [](const AssetSet& s) { return s.locale; })) {
        Body displays = Body::array();
        for (const auto& set : sets) {
            if (set.locale != locale) continue;
            Body files = Body::array();
            // Each file goes as its own wire fields, in the set's order, so the service sees the
            // files as the repository orders them.
            for (const auto& file : set.files) files.push_back(encodeFields(file));
            displays.push_back(Body{{"kind", std::string(AssetKinds::wire(set.kind))},
                                    {"group", set.display.group},
                                    {"files", std::move(files)}});
        }
        languages.push_back(Body{{"locale", locale}, {"displays", std::move(displays)}});
    }
    return Body{{"languages", std::move(languages)}};
}

Body placed(const std::vector<Placed>& displays) {
    std::map<std::string, std::string> frames;
    for (const auto& [set, display] : displays) {
        // Files and ids pair by position up to the shorter list: with 3 files and 2 ids, files 0
        // and 1 take ids 0 and 1, and file 2 adds no frame.
        for (std::size_t i = 0; i < set->files.size() && i < display->assets.size(); ++i) {
            const auto& file = set->files[i];
            // Only a video with a poster frame counts; screenshots, and videos left to Apple's
            // choice, add nothing to the map.
            if (file.isVideo && file.frame) frames[display->assets[i]] = *file.frame;
        }
    }
    Body languages = Body::array();
    for (const auto& locale : pushPlanDetail::localesOf(displays, [](const Placed& p) { return p.set->locale; })) {
        Body entries = Body::array();
        for (const auto& [set, display] : displays) {
            if (set->locale != locale) continue;
            entries.push_back(Body{{"kind", std::string(AssetKinds::wire(set->kind))},
                                   {"group", set->display.group},
                                   {"assets", display->assets}});
        }
        languages.push_back(Body{{"locale", locale}, {"displays", std::move(entries)}});
    }
    Body body{{"languages", std::move(languages)}};
    // Example: two previews whose only frame is on the second give "frames" one entry, under the
    // second id.
    if (!frames.empty()) body["frames"] = frames;
    return body;
}

} // namespace morvu::PushPlan
