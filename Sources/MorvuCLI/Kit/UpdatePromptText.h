#pragma once
// The update prompts of `kit update-prompts` for people, and the done text of a saved message.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Kit/UpdatePromptPolicy.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

// One row per platform (latest version and when it came out, the minimum), an empty line, then
// strict mode, the update screen's language and the number of messages of the developer's own.
std::vector<std::string> updatePrompts(const UpdatePolicy& policy, TextStyle style, Clock::Moment now);

// A language identifier as typed (en, sv, pt-BR) to its English name (English, Swedish,
// Portuguese (Brazil)); the identifier itself when the locale data has no name for it.
std::string languageName(std::string_view identifier);

// "✓ Saved the update screen's message in Swedish, for macOS 2.4." and, for a save, the line
// suggesting the same message in the next language (en after Swedish, else sv).
std::string messageSaved(std::string_view kind, std::string_view language, const std::optional<std::string>& version,
                         const std::optional<std::string>& platform, bool removed);

} // namespace morvu::MorvuKitText
