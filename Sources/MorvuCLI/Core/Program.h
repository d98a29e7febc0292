#pragma once
// Running another program: found by one rule, started directly from its absolute path with an
// argument vector (never through a shell or /usr/bin/env), with the tool's environment less its
// secrets, in a process group of its own that ends with the tool (Children).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Program {

// The absolute path `program` runs from. A path starting with "/" is taken as it is. A bare name
// (no "/") is looked for in PATH's folders in order (PATH unset: the system's default path), and
// the first executable regular file of that name wins (a link to one counts). Only absolute
// folders are searched: an empty or relative entry of PATH (what "PATH=$X:$PATH" gives when X is
// unset) would mean the working folder, where a repository could have planted a program of that
// name. Nothing when no folder holds one, and for a relative path such as "bin/tool".
std::optional<std::string> find(std::string_view program);

// The variable that holds the tool's own sign-in token.
inline constexpr std::string_view tokenVariable = "MORVU_TOKEN";
// The variable that holds the App Review demo account's password.
inline constexpr std::string_view demoPasswordVariable = "MORVU_REVIEW_DEMO_PASSWORD";
// The variables no program the tool starts ever sees: not git, nor the filters and hooks git runs.
inline constexpr std::string_view secretVariables[] = {tokenVariable, demoPasswordVariable};

// Runs the program with standard input and error on the null device and gives what it wrote to
// standard output, or nothing when it isn't found, can't be started or exits with a status other
// than 0.
std::optional<std::string> output(const std::string& program, const std::vector<std::string>& arguments);

// How a program ended.
struct Finished {
    // The exit status; 128 plus the signal's number when a signal ended it; 127 when the name
    // was found nowhere on PATH (a shell's status for that); -1 when it never started.
    int status = -1;
    // errno when the program couldn't be started or its input couldn't be handed over whole
    // (EPIPE when it ended without reading everything); else 0.
    int error = 0;

    bool succeeded() const { return error == 0 && status == 0; }
};

// A program that runs beside the tool and answers what it is sent, a line for each question: its
// standard input and output are pipes held here, its standard error the null device. It is
// killed when the value goes away. For work done in a process of its own because it might never
// end: each answer is awaited until a deadline, and a program that misses it is killed.
class Conversation {
public:
    Conversation(const std::string& program, const std::vector<std::string>& arguments);
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // Whether it started; if not, errno of the failure (ENOENT for a program found nowhere).
    bool started() const { return pid_ > 0; }
    int error() const { return error_; }
    // Hands it the bytes whole; false when it has gone away or was never started.
    bool send(std::string_view bytes);
    // The next line it writes, without its line feed; nothing when it ends first or the deadline
    // passes, and then it is killed and says nothing more.
    std::optional<std::string> line(std::chrono::steady_clock::time_point deadline);

private:
    void stop();

    int pid_ = -1;
    int error_ = 0;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

// Where a program fed through `run` writes.
enum class Streams {
    // The tool's own standard output and error: the program talks to the user itself.
    shared,
    // The null device, for a program whose output no one reads and which may leave a process
    // behind holding what it was given (a clipboard owner does), so a caller reading the tool's
    // output to its end never waits for that process.
    discarded,
};

// Runs the program with `input` on its standard input (then closed, so it sees the end). A
// program that stops reading never raises SIGPIPE here. With the streams shared, it is lent the
// terminal while it runs, when the tool holds it.
Finished run(const std::string& program, const std::vector<std::string>& arguments, std::string_view input,
             Streams streams = Streams::shared);

// Runs the program with the tool's own standard input, output and error, as a shell would: it
// talks to the terminal itself (lent it while it runs, when the tool holds it). `error` is only
// ever the failure to start it.
Finished run(const std::string& program, const std::vector<std::string>& arguments);

} // namespace morvu::Program
