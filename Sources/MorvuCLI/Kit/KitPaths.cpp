/*
 * Builds the kit's check-in and flag paths, checking a flag key part by part before it enters a
 * path; flag throws for any key that flagKeyRefusal refuses, so no request is made with it. The
 * experiment, update-prompt and What's New paths in the second namespace are built the same way,
 * by appending fixed words and encoded segments to the app's path.
 */
#include "MorvuCLI/Kit/KitPaths.h"

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::KitPaths {

std::string whatsNew(std::int64_t appId) { return ServicePaths::app(appId) + "/whatsnew"; }

std::string flags(std::int64_t appId) { return ServicePaths::app(appId) + "/flags"; }

// --- the SDK's check-ins and one flag ---

std::string morvuKit(std::int64_t appId) { return ServicePaths::app(appId) + "/morvukit"; }

std::optional<std::string> flagKeyRefusal(std::string_view key) {
    // "?" or "#" anywhere refuses the key at once, and the loop below is then skipped.
    bool refused = key.find_first_of("?#") != std::string_view::npos;
    // The key is split at each slash; "a/b" passes, while "a//b", "/a", "a/", "a/./b" and an empty
    // key each give an empty, "." or ".." part and are refused, which ends the loop.
    for (std::size_t start = 0; !refused;) {
        std::size_t slash = key.find('/', start);
        std::string_view part = key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        refused = part.empty() || part == "." || part == "..";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (!refused) return std::nullopt;
    return "The flag key \"" + Unicode::onOneLine(key) +
           "\" can't name a flag: \"?\", \"#\", and a part between slashes that's empty, \".\" or \"..\", would "
           "name another address.";
}

std::string flag(std::int64_t appId, std::string_view key, std::string_view suffix) {
    // Refusing first means the loop below never sees an empty, "." or ".." part.
    if (auto refusal = flagKeyRefusal(key)) throw CLIError(CLIError::Kind::usage, *refusal);
    std::string path = flags(appId);
    // Each part between slashes is encoded alone and the slashes are kept, so flag(7,
    // "checkout/new", "/off") gives "/v1/apps/7/flags/checkout/new/off".
    for (std::size_t start = 0;;) {
        std::size_t slash = key.find('/', start);
        path += '/';
        path += Client::segment(key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path + std::string(suffix);
}

} // namespace morvu::KitPaths

namespace morvu::KitPagesPaths {

std::optional<std::string> refusal(std::string_view value, std::string_view what) {
    // Unlike a flag key, the value is one segment, so only the whole value is compared with "."
    // and "..".
    const bool another = value.empty() || value == "." || value == ".." ||
                         value.find_first_of("?#") != std::string_view::npos;
    if (!another) return std::nullopt;
    return "\"" + Unicode::onOneLine(value) + "\" can't be " + std::string(what) +
           ": it would name another address at morvu.";
}

std::string experiments(std::int64_t appId) { return ServicePaths::app(appId) + "/experiments"; }

std::string experiment(std::int64_t appId, std::string_view key) {
    return experiments(appId) + "/" + Client::segment(key);
}

std::string experimentWinner(std::int64_t appId, std::string_view key) { return experiment(appId, key) + "/winner"; }

std::string updates(std::int64_t appId) { return ServicePaths::app(appId) + "/updates"; }

// The platform is typed by the user and encoded; "minimum" is a fixed word.
std::string updatesMinimum(std::int64_t appId, std::string_view platform) {
    return updates(appId) + "/" + Client::segment(platform) + "/minimum";
}

std::string updatesStrict(std::int64_t appId) { return updates(appId) + "/strict"; }

std::string updatesLanguage(std::int64_t appId) { return updates(appId) + "/language"; }

std::string updatesMessages(std::int64_t appId) { return updates(appId) + "/messages"; }

std::string whatsNewUpload(std::int64_t appId, std::string_view platform, std::string_view version) {
    return KitPaths::whatsNew(appId) + "/" + Client::segment(platform) + "/" + Client::segment(version);
}

std::string whatsNewPage(std::int64_t appId, const UUID& page, std::string_view suffix) {
    return KitPaths::whatsNew(appId) + "/" + Client::segment(page.text) + std::string(suffix);
}

} // namespace morvu::KitPagesPaths
