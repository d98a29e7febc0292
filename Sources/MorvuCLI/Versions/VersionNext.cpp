/*
 * Builds the map of follow-up commands for one version from the service's flags and its state
 * word. Each entry is a full command line that repeats the app and the version's platform. A
 * running phased release replaces everything else.
 */
#include "MorvuCLI/Versions/VersionNext.h"

#include <initializer_list>
#include <string_view>

namespace morvu::NextFor {

Next::Commands version(const StoreVersion& version, std::int64_t app) {
    const std::string& v = version.version;
    const std::optional<std::string> platform = version.platform;
    auto line = [&](std::string_view words, std::initializer_list<Next::Item> items = {}) {
        return Next::command(Next::words(words, items), app, platform);
    };
    // A later assignment under the same key overwrites the earlier one. An editable version in
    // "readyforreview" still ends up with a single "submit" entry.
    Next::Commands map;
    if (version.editable) {
        map["check"] = line("release check", {v});
        map["pushListing"] = line("metadata push", {v});
        map["submit"] = line("submit send", {v});
        if (version.deletable) map["delete"] = line("versions delete", {v});
    }
    if (version.inReview) map["cancel"] = line("submit cancel", {v});
    if (version.state == "readyforreview") map["submit"] = line("submit send", {v});
    // "release now" carries no version number, only the app and platform options.
    if (version.state == "pendingdeveloperrelease") map["release"] = line("release now");
    // While a phased release runs, steering it is all that is left to do.
    if (version.live && version.phased) {
        // Assigning a new map drops every earlier entry. A live phased release in any other state,
        // such as "inactive" or "complete", keeps the map built above.
        if (version.phased->state == "active")
            map = {{"pause", line("release phased pause")}, {"complete", line("release phased complete")}};
        else if (version.phased->state == "paused")
            map = {{"resume", line("release phased resume")}, {"complete", line("release phased complete")}};
    }
    return map;
}

} // namespace morvu::NextFor
