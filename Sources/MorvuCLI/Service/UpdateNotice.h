#pragma once
// Newer releases of the tool, as the service announces them. Any service answer may name the
// newest release in its App-Update-Available header; the client records it here, and the
// notice after the command and the "too old" refusal read it back.
#include <optional>
#include <string>
#include <string_view>

namespace morvu::UpdateNotice {

// Records the version the service named, replacing any earlier one. Safe from any thread.
void hear(std::string version);
// The version the service last named during this run, if any.
std::optional<std::string> heard();

// Whether dotted version `a` is newer than `b`: parts compared as whole numbers, a missing or
// non-numeric part counting as 0, so 1.2 and 1.2.0 are the same version.
bool isNewer(std::string_view a, std::string_view b);
// The heard version when it is newer than this tool's own.
std::optional<std::string> newer();

} // namespace morvu::UpdateNotice
