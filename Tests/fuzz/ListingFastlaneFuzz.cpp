// fastlane's listing layout under fastlane/metadata/.
#include "ListingFiles.h"

// Each input is one repository: bits 0 and 1 of its first byte give a version and a platform, and
// the rest, cut at each byte 01, fills the twelve files below in order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The twelfth file keeps all bytes after the eleventh 01, further bytes 01 included, and an
    // empty part leaves its file out.
    return ListingFiles::read(morvu::MetadataLayout::fastlane,
                              {"fastlane/metadata/en-US/name.txt", "fastlane/metadata/en-US/description.txt",
                               "fastlane/metadata/en-US/keywords.txt", "fastlane/metadata/en-US/release_notes.txt",
                               "fastlane/metadata/en-US/marketing_url.txt", "fastlane/metadata/default/name.txt",
                               "fastlane/metadata/default/subtitle.txt", "fastlane/metadata/copyright.txt",
                               "fastlane/metadata/review_information/first_name.txt",
                               "fastlane/metadata/review_information/demo_user.txt",
                               "fastlane/metadata/review_information/demo_password.txt",
                               "fastlane/metadata/review_information/notes.txt"},
                              data, size);
}
