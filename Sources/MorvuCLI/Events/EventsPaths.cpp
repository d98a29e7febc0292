/*
 * Builds the service paths of an app's in-app events on top of ServicePaths::app. Values from the
 * user or the service pass through Client::segment, while the suffix builders append fixed words
 * to a path that events or event built.
 */
#include "MorvuCLI/Events/EventsPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::EventsPaths {

std::string events(std::int64_t appId) { return ServicePaths::app(appId) + "/events"; }

std::string event(std::int64_t appId, std::string_view event) { return events(appId) + "/" + Client::segment(event); }

std::string localization(std::string_view eventPath, std::string_view language) {
    return std::string(eventPath) + "/localizations/" + Client::segment(language);
}

std::string media(std::string_view eventPath) { return std::string(eventPath) + "/media"; }

std::string submit(std::string_view eventPath) { return std::string(eventPath) + "/submit"; }

std::string cancel(std::string_view eventPath) { return std::string(eventPath) + "/cancel"; }

} // namespace morvu::EventsPaths
