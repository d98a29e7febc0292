#pragma once
#include <functional>
#include <string>

namespace morvu::test {

// A pipe whose ends are closed with it. Both ends are close-on-exec and blocking; `drain` never
// waits all the same. Throws std::system_error when no pipe can be made.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int read = -1;
    int write = -1;

    void closeRead();
    void closeWrite();
    // Hands an end over to the caller, who closes it; the pipe forgets it.
    int releaseRead();
    int releaseWrite();

    // What has been written and not read yet, without waiting: everything once the write end
    // is closed (and no one else holds it).
    std::string drain() const;
};

// Runs `body` with Console's standard error on a pipe and gives what it wrote there. Console's
// streams are put back even when `body` throws. The pipe holds 64 KiB: enough for messages.
std::string consoleError(const std::function<void()>& body);

} // namespace morvu::test
