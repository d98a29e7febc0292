#pragma once
#include <string>
#include <vector>

namespace morvu {

// The process itself: the root command, the rewriting of moved command words, and the one road
// by which every command ends.
struct Morvu {
    // Runs the whole command line and returns the exit status.
    static int main(int argc, char** argv);
    // The arguments to parse: the process's arguments without the program path, with the
    // moved words rewritten. Writes at most one line to standard error.
    static std::vector<std::string> arguments(const std::vector<std::string>& processArgs);
};

} // namespace morvu
