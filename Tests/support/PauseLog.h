#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace morvu::test {

class TempDir;

// The pauses that a run of the built tool asked its clock for. Handing `variable()` to a run puts
// the run on manual time: its pauses return at once and move its clocks on by what they asked, so
// the run never depends on how busy the machine is, and each pause is noted here.
//   PauseLog pauses;
//   auto result = Run{"login"}.service(service).env(pauses.variable(), pauses.file()).go();
//   EXPECT_EQ(pauses.taken(), (std::vector<std::chrono::milliseconds>{2s, 2s}));
class PauseLog {
public:
    PauseLog();
    ~PauseLog();
    PauseLog(const PauseLog&) = delete;
    PauseLog& operator=(const PauseLog&) = delete;

    // The environment variable that the tool's clock reads, and the file to give it.
    static std::string variable() { return "MORVU_CLOCK_PAUSES"; }
    std::string file() const;
    // Every pause asked for so far, in the order asked (several runs add to one log).
    std::vector<std::chrono::milliseconds> taken() const;

private:
    std::unique_ptr<TempDir> folder_;
};

} // namespace morvu::test
