/*
 * Builds the experiment, update-prompt and What's New paths by appending fixed words to the app's
 * path, with each typed value passed through Client::segment as one part; refusal is the check a
 * caller runs on a typed value first.
 */
#include "MorvuCLI/Kit/KitPagesPaths.h"

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::KitPagesPaths {

std::optional<std::string> refusal(std::string_view value, std::string_view what) {
    // The whole value is tested, not its parts: empty, "." or ".." would drop or climb a level
    // once joined, and "?" or "#" anywhere would end the path.
    const bool another = value.empty() || value == "." || value == ".." ||
                         value.find_first_of("?#") != std::string_view::npos;
    if (!another) return std::nullopt;
    return "\"" + Unicode::withoutControls(value) + "\" can't be " + std::string(what) +
           ": it would name another address at morvu.";
}

std::string experiments(std::int64_t appId) { return ServicePaths::app(appId) + "/experiments"; }

std::string experiment(std::int64_t appId, std::string_view key) {
    return experiments(appId) + "/" + Client::segment(key);
}

// experimentWinner(7, "onboarding") gives "/v1/apps/7/experiments/onboarding/winner".
std::string experimentWinner(std::int64_t appId, std::string_view key) { return experiment(appId, key) + "/winner"; }

std::string updates(std::int64_t appId) { return ServicePaths::app(appId) + "/updates"; }

std::string updatesMinimum(std::int64_t appId, std::string_view platform) {
    return updates(appId) + "/" + Client::segment(platform) + "/minimum";
}

std::string updatesStrict(std::int64_t appId) { return updates(appId) + "/strict"; }

std::string updatesLanguage(std::int64_t appId) { return updates(appId) + "/language"; }

std::string updatesMessages(std::int64_t appId) { return updates(appId) + "/messages"; }

std::string whatsNewUpload(std::int64_t appId, std::string_view platform, std::string_view version) {
    // Platform and version are encoded as two separate parts, so each stays one segment of its
    // own.
    return KitPaths::whatsNew(appId) + "/" + Client::segment(platform) + "/" + Client::segment(version);
}

std::string whatsNewPage(std::int64_t appId, const UUID& page, std::string_view suffix) {
    return KitPaths::whatsNew(appId) + "/" + Client::segment(page.text) + std::string(suffix);
}

} // namespace morvu::KitPagesPaths
