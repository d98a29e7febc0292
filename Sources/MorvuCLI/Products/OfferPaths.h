#pragma once
// The service paths of a product's offer codes: its offers, one offer, and under one offer its
// batches of one-time codes and its custom codes. Every value from the user or the service (the
// product ID, the offer's ID, a batch's ID, a custom code) goes in as one percent-encoded
// segment; an empty value, "." or ".." is refused with a CLIError before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::OfferPaths {

// "/v1/apps/<appId>/products/<productId>/offers".
std::string offers(std::int64_t appId, std::string_view productId);
// The offers' path, then "/<offerId>": the path every request about one offer starts from.
std::string offer(std::int64_t appId, std::string_view productId, std::string_view offerId);

// Under an offer's path (as `offer` gives it):
// "<offer>/codes": a new batch of one-time codes.
std::string batches(std::string_view offerPath);
// "<offer>/custom": a new custom code.
std::string custom(std::string_view offerPath);
// "<offer>/deactivate": the whole offer turned off.
std::string deactivate(std::string_view offerPath);
// "<offer>/codes/<batchId>": one batch, polled while Apple makes it.
std::string batch(std::string_view offerPath, std::string_view batchId);
// "<offer>/codes/<batchId>/deactivate".
std::string batchDeactivate(std::string_view offerPath, std::string_view batchId);
// "<offer>/custom/<code>/deactivate".
std::string customDeactivate(std::string_view offerPath, std::string_view code);
// "<batch>/download", under a batch's path (as `batch` gives it): the batch's codes.
std::string download(std::string_view batchPath);

} // namespace morvu::OfferPaths
