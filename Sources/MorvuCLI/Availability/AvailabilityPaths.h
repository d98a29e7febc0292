#pragma once
// The service paths of availability and introductory offers. A product ID goes in as one
// percent-encoded segment; ".", ".." and an empty ID are refused with a CLIError before anything
// is sent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvu::AvailabilityPaths {

// "/v1/apps/<appId>/availability", or with a product
// "/v1/apps/<appId>/products/<product>/availability".
std::string availability(std::int64_t appId, const std::optional<std::string>& product);
// "/v1/apps/<appId>/subscriptions/<product>/intro-offers".
std::string introOffers(std::int64_t appId, std::string_view product);

} // namespace morvu::AvailabilityPaths
