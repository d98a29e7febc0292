#pragma once
// The service paths of an app's in-app purchases and subscriptions. Every product ID, language and
// file ID goes in as one percent-encoded segment, whoever gave it (the user or the service); an
// empty one, "." or ".." is refused with a CLIError before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::ProductsPaths {

// "/v1/apps/<appId>/products".
std::string products(std::int64_t appId);
// "/v1/apps/<appId>/products/<productId>".
std::string product(std::int64_t appId, std::string_view productId);
// The product's path, then "/submit".
std::string submit(std::int64_t appId, std::string_view productId);
// The product's path, then "/localizations/<language>".
std::string localization(std::int64_t appId, std::string_view productId, std::string_view language);
// "/v1/apps/<appId>/groups/localizations/<language>": the group is named in the body.
std::string groupLocalization(std::int64_t appId, std::string_view language);
// The product's path, then "/" and the picture's word ("screenshot" or "images"): where a
// picture's upload is reserved, and where the promotional image is taken off.
std::string picture(std::int64_t appId, std::string_view productId, std::string_view word);
// A reservation's path, then "/<fileId>/commit".
std::string commit(std::string_view picturePath, std::string_view fileId);

} // namespace morvu::ProductsPaths

// The service paths of a product's offer codes: its offers, one offer, and under one offer its
// batches of one-time codes and its custom codes. Every value from the user or the service (the
// product ID, the offer's ID, a batch's ID, a custom code) goes in as one percent-encoded
// segment; an empty value, "." or ".." is refused with a CLIError before anything is sent.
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
