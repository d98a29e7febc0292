/*
 * Builds service paths by adding fixed words to the app's path. Each outside value goes through
 * Client::segment as one segment. The paths nest: product builds on products, offers and
 * localization on product, batch on batches. A change to a base path's shape therefore carries
 * into every path built from it.
 */
#include "MorvuCLI/Products/ProductsPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::ProductsPaths {

std::string products(std::int64_t appId) { return ServicePaths::app(appId) + "/products"; }

std::string product(std::int64_t appId, std::string_view productId) {
    return products(appId) + "/" + Client::segment(productId);
}

std::string submit(std::int64_t appId, std::string_view productId) { return product(appId, productId) + "/submit"; }

std::string localization(std::int64_t appId, std::string_view productId, std::string_view language) {
    return product(appId, productId) + "/localizations/" + Client::segment(language);
}

// A group's languages sit under the app, not a product, so no product ID goes into this path.
std::string groupLocalization(std::int64_t appId, std::string_view language) {
    return ServicePaths::app(appId) + "/groups/localizations/" + Client::segment(language);
}

// `word` is added without Client::segment, so it must be a fixed path word such as
// ProductUpload::word gives.
std::string picture(std::int64_t appId, std::string_view productId, std::string_view word) {
    return product(appId, productId) + "/" + std::string(word);
}

// Only the file ID is encoded; picturePath is used as built, so ".../products/p1/screenshot" with
// "f9" gives ".../products/p1/screenshot/f9/commit".
std::string commit(std::string_view picturePath, std::string_view fileId) {
    return std::string(picturePath) + "/" + Client::segment(fileId) + "/commit";
}

} // namespace morvu::ProductsPaths

namespace morvu::OfferPaths {

std::string offers(std::int64_t appId, std::string_view productId) {
    return ProductsPaths::product(appId, productId) + "/offers";
}

std::string offer(std::int64_t appId, std::string_view productId, std::string_view offerId) {
    return offers(appId, productId) + "/" + Client::segment(offerId);
}

// The offer path is taken as `offer` built it and is not encoded again; the same holds for
// `custom` and `deactivate`.
std::string batches(std::string_view offerPath) { return std::string(offerPath) + "/codes"; }

std::string custom(std::string_view offerPath) { return std::string(offerPath) + "/custom"; }

std::string deactivate(std::string_view offerPath) { return std::string(offerPath) + "/deactivate"; }

std::string batch(std::string_view offerPath, std::string_view batchId) {
    return batches(offerPath) + "/" + Client::segment(batchId);
}

std::string batchDeactivate(std::string_view offerPath, std::string_view batchId) {
    return batch(offerPath, batchId) + "/deactivate";
}

// The custom code is encoded as a single segment, so whatever it holds cannot add a level to the
// path.
std::string customDeactivate(std::string_view offerPath, std::string_view code) {
    return custom(offerPath) + "/" + Client::segment(code) + "/deactivate";
}

// The batch path is taken as `batch` built it.
std::string download(std::string_view batchPath) { return std::string(batchPath) + "/download"; }

} // namespace morvu::OfferPaths
