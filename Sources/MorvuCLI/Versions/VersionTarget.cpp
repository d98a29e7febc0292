/*
 * Picks the one version a command acts on and formats suggested commands that repeat the user's
 * platform and app choice. choose tries an explicitly named version first, then the editable one,
 * then the live one, but only when orLive is set. Otherwise it throws notFound, with an error text
 * that points to the prepare command.
 */
#include "MorvuCLI/Versions/VersionTarget.h"

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"

namespace morvu {

StoreVersion VersionTarget::choose(const VersionListing& listing, bool orLive) const {
    // A named version that is missing is an error even when an editable or live version exists;
    // there is no fallback.
    if (version) {
        if (auto found = listing.version(*version, platform)) return *found;
        throw CLIError(CLIError::Kind::notFound, "App Store Connect has no " +
                                                     Format::version(platform, *version, std::nullopt) +
                                                     ". morvu release prepare " + *version + " makes it.");
    }
    if (auto editable = listing.editable(platform)) return *editable;
    // With orLive false, a platform that has only a live version throws the same notFound as a
    // platform with no version at all.
    if (orLive)
        if (auto live = listing.live(platform)) return *live;
    throw CLIError(CLIError::Kind::notFound, "No " + Format::platform(platform) +
                                                 " version is being prepared: name one, or make it with morvu "
                                                 "release prepare <version>.");
}

// Passes the target's own --app text; the static overload lets callers supply any app text.
std::string VersionTarget::command(std::string_view words, const std::optional<std::string>& platform) const {
    return command(words, platform, app);
}

std::string VersionTarget::command(std::string_view words, const std::optional<std::string>& platform,
                                   const std::optional<std::string>& app) {
    std::string options;
    // ios, the default, adds nothing. The space before --app is added only when --platform came
    // first, so platform "macos" with an app gives "--platform macos --app " followed by the
    // shell-quoted app word.
    if (platform && *platform != "ios") options = "--platform " + Format::shellWord(*platform);
    if (app) options += (options.empty() ? "--app " : " --app ") + Format::shellWord(*app);
    return Next::withOptions("morvu " + std::string(words), options);
}

} // namespace morvu
