#include "MorvuCLI/Core/JsonFile.h"

namespace morvu::JsonFile {

std::string text(const Json& value) { return JsonText::pretty(value) + "\n"; }

} // namespace morvu::JsonFile
