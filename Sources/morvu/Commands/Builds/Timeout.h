#pragma once
// --timeout of builds upload and builds wait.
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace morvu::commands::builds {

// Declares `--timeout <minutes>` into `timeout`. It becomes seconds on the clock; a count of
// minutes that can't is refused before anything is sent, with or without --wait.
void addTimeout(CLI::App& cli, std::int64_t& timeout, const std::string& help);

} // namespace morvu::commands::builds
