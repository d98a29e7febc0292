#pragma once
// The service's side of a build upload: the reservation asked for (the build file's facts) and the
// answer that plans the parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/UploadPart.h"
#include "MorvuCLI/TestFlight/BuildFile.h"

namespace morvu {

// The body of a reservation: what is about to be uploaded.
struct UploadRequest {
    std::string platform;
    std::string version;
    std::string build;
    std::string fileName; // the file's name without its folders
    std::int64_t fileSize = 0;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &UploadRequest::platform},
            Field{"version", &UploadRequest::version},
            Field{"build", &UploadRequest::build},
            Field{"fileName", &UploadRequest::fileName},
            Field{"fileSize", &UploadRequest::fileSize},
        };
    }

    static UploadRequest of(const BuildFile& file);
};

// The service's answer to a reservation: the upload's ID and the parts to send to Apple.
struct UploadReservation {
    std::string uploadId;
    std::vector<UploadPart> parts;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"uploadId", &UploadReservation::uploadId},
            Field{"parts", &UploadReservation::parts},
        };
    }
};

namespace BuildUpload {

// A file's size for people in decimal units: "812 bytes", "1 KB", "12.3 MB", "1.07 GB".
std::string fileSize(std::int64_t bytes);

} // namespace BuildUpload
} // namespace morvu
