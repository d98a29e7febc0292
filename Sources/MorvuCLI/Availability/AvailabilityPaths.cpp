/*
 * Builds the availability and introductory-offer paths on top of the app's service path, passing
 * each product ID through Client::segment as one path segment.
 */
#include "MorvuCLI/Availability/AvailabilityPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::AvailabilityPaths {

std::string availability(std::int64_t appId, const std::optional<std::string>& product) {
    if (!product) return ServicePaths::app(appId) + "/availability";
    return ServicePaths::app(appId) + "/products/" + Client::segment(*product) + "/availability";
}

std::string introOffers(std::int64_t appId, std::string_view product) {
    return ServicePaths::app(appId) + "/subscriptions/" + Client::segment(product) + "/intro-offers";
}

} // namespace morvu::AvailabilityPaths
