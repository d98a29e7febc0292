/*
 * Reads one upload part from its JSON, field by field.
 */
#include "MorvuCLI/Assets/UploadPart.h"

namespace morvu {

UploadPart UploadPart::decode(const Json& j) {
    UploadPart p;
    field(j, "method", p.method);
    field(j, "url", p.url);
    field(j, "offset", p.offset);
    field(j, "length", p.length);
    field(j, "headers", p.headers);
    return p;
}

} // namespace morvu
