// The JSON listing layout: Apple's field names, one file per language.
#include "ListingFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ListingFiles::read(morvu::MetadataLayout::json,
                              {"metadata/app-info/en-US.json", "metadata/app-info/default.json",
                               "metadata/versions/1.2/en-US.json", "metadata/versions/1.2/default.json",
                               "metadata/version/1.2/de-DE.json", "metadata/app-info/de-DE.json"},
                              data, size);
}
