/*
 * Keeps the pause log in its own temporary folder, removed with the value, and reads it back.
 */
#include "support/PauseLog.h"

#include <fstream>

#include "support/Fixtures.h"

namespace morvu::test {

PauseLog::PauseLog() : folder_(std::make_unique<TempDir>()) {}

PauseLog::~PauseLog() = default;

std::string PauseLog::file() const { return (folder_->path() / "pauses").string(); }

std::vector<std::chrono::milliseconds> PauseLog::taken() const {
    std::vector<std::chrono::milliseconds> pauses;
    std::ifstream in(file());
    // Reads whole milliseconds separated by whitespace, stopping at the first non-number; no file
    // yet gives an empty list.
    for (long long ms; in >> ms;) pauses.emplace_back(ms);
    return pauses;
}

} // namespace morvu::test
