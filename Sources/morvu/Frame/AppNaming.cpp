/*
 * AppOption and AppTarget resolve the app through one helper that gives AppChoice::resolve the
 * current folder; when that folder can't be read, an empty path is passed instead.
 */
#include <filesystem>

#include "MorvuCLI/Apps/AppChoice.h"
#include "morvu/Frame/Options.h"

namespace morvu {

static std::int64_t resolveApp(const std::optional<std::string>& text, const Client& client) {
    std::error_code ignored;
    return AppChoice::resolve(text, client, std::filesystem::current_path(ignored));
}

std::int64_t AppOption::resolve(const Client& client) const { return resolveApp(app, client); }

std::int64_t AppTarget::resolve(const Client& client) const { return resolveApp(app, client); }

} // namespace morvu
