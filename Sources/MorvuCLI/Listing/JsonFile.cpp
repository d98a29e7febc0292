/*
 * Renders a JSON value as pretty-printed JSON text ending in a line feed.
 */
#include "MorvuCLI/Listing/JsonFile.h"

namespace morvu::Metadata {

std::string json(const Json& value) { return JsonText::pretty(value) + "\n"; }

} // namespace morvu::Metadata
