// An app's Info.plist, XML or binary, as read from inside an .ipa: the limits judged from the
// bytes, then the property-list parser and the facts an upload takes from it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "MorvuCLI/TestFlight/BuildFile.h"
#include "MorvuCLI/TestFlight/PlistLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto bytes = FuzzSupport::text(data, size);
    const bool within = PlistLimits::within(bytes);
    const auto facts = BuildFile::factsOf(bytes);
    FuzzSupport::check(within || !facts, "a list beyond the limits gives no facts");
    return 0;
}
