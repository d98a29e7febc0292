/*
 * Builds the App Review submission body and its done line; withVersion changes both.
 */
#include "MorvuCLI/Products/ProductSubmission.h"

namespace morvu::ProductSubmission {

Body body(std::string_view platform, bool withVersion) {
    Body body{{"platform", std::string(platform)}};
    if (withVersion) body["withVersion"] = true;
    return body;
}

std::string done(std::string_view productId, bool withVersion) {
    // With the version, the done line names morvu submit as the step that sends the product and
    // the version together.
    if (withVersion)
        return "\u2713 " + std::string(productId) +
               " goes to App Review with the version.\nNext: morvu submit, which sends them together";
    return "\u2713 Sent " + std::string(productId) + " to App Review.";
}

} // namespace morvu::ProductSubmission
