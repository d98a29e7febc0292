// morvu's own listing layout under metadata/.
#include "ListingFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The releases/1.2 files match the version "1.2" that bit 0 of the first byte gives, and the
    // eighth file keeps the rest of the input.
    return ListingFiles::read(morvu::MetadataLayout::morvu,
                              {"metadata/listing/en-US.json", "metadata/listing/default.json", "metadata/app.json",
                               "metadata/review.json", "metadata/releases/1.2/en-US.json",
                               "metadata/releases/1.2/release.json", "metadata/releases/1.2/review.json",
                               "metadata/listing/de-DE.json"},
                              data, size);
}
