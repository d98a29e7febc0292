// JSONValue: a flag's value as typed on the command line, and as the service sends it back. What
// reads is written as JSON, shown to people, and reads again as the same value.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/JSONValue.h"

namespace JSONValueFuzz {

using namespace morvu;

// Written, shown, and read back from its compact JSON text.
void roundTrip(const JSONValue& value) {
    const Json encoded = value.encode();
    const std::string text = JsonText::compact(encoded);
    value.description();
    const auto again = JsonText::tryParse(text);
    FuzzSupport::check(again.has_value(), "a value's JSON text reads as JSON");
    FuzzSupport::check(JSONValue::decode(*again) == value, "a value reads again as itself");
}

} // namespace JSONValueFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto text = FuzzSupport::text(data, size);
    // Text that isn't UTF-8 is typed as it is, but its JSON replaces what can't be read.
    const bool utf8 = Unicode::isValidUtf8(text);
    for (bool asText : {false, true}) {
        try {
            const JSONValue typed = JSONValue::parse(text, asText);
            if (utf8) JSONValueFuzz::roundTrip(typed);
        } catch (const CLIError&) {
            // not a number JSON can carry, or not JSON
        }
    }
    if (auto parsed = JsonText::tryParse(text)) {
        try {
            JSONValueFuzz::roundTrip(JSONValue::decode(*parsed));
        } catch (const DecodeError&) {
        }
    }
    return 0;
}
