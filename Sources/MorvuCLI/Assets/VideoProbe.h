#pragma once
// What a video file holds, as libmediainfo reads it from the file's headers: the size at which it
// is displayed (its rotation applied), its nominal frame rate, its length and whether it has a
// sound track. No frame is ever decoded.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Assets/DisplayCatalog.h" // VideoFacts

namespace morvu::Program {
class Conversation;
} // namespace morvu::Program

namespace morvu::VideoProbe {

// A probe: the facts of the video at a path, or nothing when the file holds no video it can read.
// It may throw the reader's own error. Readers of asset files take one, so tests can hand in a
// probe of their own; every caller in the tool passes `system`.
using Probe = std::function<std::optional<VideoFacts>(const std::filesystem::path&)>;

// The tool's probe, over libmediainfo, loaded by the first probe (a CLIError, failed, saying
// what to install when it can't be loaded). Nothing (and no error) for a file it can't open or
// recognise, one without a video track, one without a picture size, and one whose length is
// missing, not finite, or not above zero (which also covers a zero time scale): such a file is
// "not a video morvu can read". The width and height are the track's size turned by its rotation
// (a quarter turn swaps them), each rounded to a whole number; `fps` is the track's nominal
// frame rate (0 when the file names none); `audio` is whether any track is a sound track. Any
// thread may probe: in this process probes of different files run at once, in the probing
// process they take turns.
//
// The reader has been seen to loop without end on a crafted file, inside one call that nothing
// can interrupt. So once a program to probe in has been named (`probeIn`), the probes run in a
// process of that program (a `Prober`), and a file still being read after `limit` is given up:
// such a file is not a video morvu can read either. Until then (and where that process can't be
// started at all) the reader runs in this process.
std::optional<VideoFacts> system(const std::filesystem::path& file);

// How long `system` lets the reader take over one file in its own process.
inline constexpr std::chrono::seconds limit{20};

// Names the program `system` probes in: one whose main hands its arguments to `answer` first.
// The tool names itself at start, before any other thread runs.
void probeIn(std::string program);

// The argument that asks a program for `answer`.
inline constexpr std::string_view answerWord = "__video-facts";

// The probing process's side. When the only argument is `answerWord`, reads the names of files
// from standard input (each ended by a NUL), probes each in this process and writes its facts to
// standard output for the asking process, a line each, until the input ends; gives the exit
// status. Nothing for any other arguments.
std::optional<int> answer(int argc, char** argv);

// Probes in a process of `program` (see `answer`), started by the first probe and kept for the
// next ones; one that takes longer than `limit` over a file, or ends, is killed and the next probe
// starts another. A program that can't be started at all leaves the probe to this process. One
// file at a time: probes from several threads take turns.
class Prober {
public:
    Prober(std::string program, std::chrono::milliseconds limit);
    ~Prober();
    Prober(const Prober&) = delete;
    Prober& operator=(const Prober&) = delete;

    std::optional<VideoFacts> operator()(const std::filesystem::path& file);

private:
    std::string program_;
    std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::unique_ptr<Program::Conversation> process_;
};

} // namespace morvu::VideoProbe
