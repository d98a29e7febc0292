/*
 * Decodes the service's review JSON into ReviewReply, Review and ReviewPage, with one field call
 * per member under the same names as wireFields. A page decodes its reviews, and each review
 * decodes its optional response.
 */
#include "MorvuCLI/Reviews/Reviews.h"

namespace morvu {

ReviewReply ReviewReply::decode(const Json& j) {
    ReviewReply r;
    field(j, "body", r.body);
    field(j, "state", r.state);
    return r;
}

Review Review::decode(const Json& j) {
    Review r;
    field(j, "reviewId", r.reviewId);
    field(j, "storefront", r.storefront);
    field(j, "rating", r.rating);
    field(j, "title", r.title);
    field(j, "body", r.body);
    field(j, "author", r.author);
    field(j, "version", r.version);
    field(j, "writtenAt", r.writtenAt);
    field(j, "read", r.read);
    field(j, "response", r.response);
    return r;
}

ReviewPage ReviewPage::decode(const Json& j) {
    ReviewPage p;
    field(j, "reviews", p.reviews);
    field(j, "hasMore", p.hasMore);
    return p;
}

} // namespace morvu
