/*
 * Builds the service paths for offer codes by appending fixed words to a parent path. Each value
 * that comes from a user or from the service is put in as one segment through Client::segment. A
 * path already built is passed on as it is and is not encoded again.
 */
#include "MorvuCLI/Products/OfferPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::OfferPaths {

std::string offers(std::int64_t appId, std::string_view productId) {
    // The product ID is encoded as one segment, so a slash in it can't add a level to the path.
    return ServicePaths::app(appId) + "/products/" + Client::segment(productId) + "/offers";
}

std::string offer(std::int64_t appId, std::string_view productId, std::string_view offerId) {
    return offers(appId, productId) + "/" + Client::segment(offerId);
}

// `offerPath` is appended to unchanged, so it must already be built by `offer`.
std::string batches(std::string_view offerPath) { return std::string(offerPath) + "/codes"; }

std::string custom(std::string_view offerPath) { return std::string(offerPath) + "/custom"; }

std::string deactivate(std::string_view offerPath) { return std::string(offerPath) + "/deactivate"; }

std::string batch(std::string_view offerPath, std::string_view batchId) {
    return batches(offerPath) + "/" + Client::segment(batchId);
}

std::string batchDeactivate(std::string_view offerPath, std::string_view batchId) {
    return batch(offerPath, batchId) + "/deactivate";
}

std::string customDeactivate(std::string_view offerPath, std::string_view code) {
    // A custom code is encoded as a segment, like a batch's ID.
    return custom(offerPath) + "/" + Client::segment(code) + "/deactivate";
}

// `batchPath` is taken as given, so it must come from `batch` to be encoded.
std::string download(std::string_view batchPath) { return std::string(batchPath) + "/download"; }

} // namespace morvu::OfferPaths
