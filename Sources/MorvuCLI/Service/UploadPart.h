#pragma once
// The planned parts that every upload (assets, builds, product files, event media) sends
// straight to Apple.
#include <cstdint>
#include <map>
#include <string>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// One part of an upload as the service plans it. Every key is required; the address is checked
// by the uploader, not here.
struct UploadPart {
    std::string method;
    std::string url;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    std::map<std::string, std::string> headers;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"method", &UploadPart::method},
            Field{"url", &UploadPart::url},
            Field{"offset", &UploadPart::offset},
            Field{"length", &UploadPart::length},
            Field{"headers", &UploadPart::headers},
        };
    }
};

} // namespace morvu
