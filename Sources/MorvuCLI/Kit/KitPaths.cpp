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
    bool refused = key.find_first_of("?#") != std::string_view::npos;
    for (std::size_t start = 0; !refused;) {
        std::size_t slash = key.find('/', start);
        std::string_view part = key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        refused = part.empty() || part == "." || part == "..";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (!refused) return std::nullopt;
    return "The flag key \"" + Unicode::withoutControls(key) +
           "\" can't name a flag: \"?\", \"#\", and a part between slashes that's empty, \".\" or \"..\", would "
           "name another address.";
}

std::string flag(std::int64_t appId, std::string_view key, std::string_view suffix) {
    if (auto refusal = flagKeyRefusal(key)) throw CLIError(CLIError::Kind::usage, *refusal);
    std::string path = flags(appId);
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
