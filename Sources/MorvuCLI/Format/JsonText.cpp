#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {

std::string json(std::string_view bytes, std::optional<std::string_view> without) {
    auto parsed = JsonText::tryParse(bytes);
    if (without) {
        // The member to drop may be a secret: whatever is not an object that can be cleaned is
        // never shown, neither as raw text nor re-printed.
        if (!parsed || !parsed->is_object()) return "{}";
        parsed->erase(std::string(*without));
    }
    // Not JSON: the text as it came, with any invalid UTF-8 replaced by U+FFFD.
    if (!parsed) return Unicode::withValidUtf8(bytes);
    return JsonText::pretty(*parsed);
}

} // namespace morvu::Format
