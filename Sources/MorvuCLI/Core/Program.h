#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::Program {

// The argument vector that runs `program`: a path starting with "/" runs directly, any other name
// through /usr/bin/env, so it is found on the user's PATH. Never through a shell.
std::vector<std::string> commandLine(const std::string& program, const std::vector<std::string>& arguments);

// Runs the program with standard error sent to the null device and gives what it wrote to
// standard output, or nothing when it can't be started or exits with a status other than 0.
std::optional<std::string> output(const std::string& program, const std::vector<std::string>& arguments);

// How a program fed through `run` ended.
struct Finished {
    // The exit status; 128 plus the signal's number when a signal ended it; -1 when it never started.
    int status = -1;
    // errno when the program couldn't be started or its input couldn't be handed over whole
    // (EPIPE when it ended without reading everything); else 0.
    int error = 0;

    bool succeeded() const { return error == 0 && status == 0; }
};

// Runs the program with `input` on its standard input (then closed, so it sees the end) and the
// tool's own standard output and error. A program that stops reading never raises SIGPIPE here.
Finished run(const std::string& program, const std::vector<std::string>& arguments, std::string_view input);

// Runs the program with the tool's own standard input, output and error, as a shell would: it
// talks to the terminal itself. `error` is only ever the failure to start it.
Finished run(const std::string& program, const std::vector<std::string>& arguments);

} // namespace morvu::Program
