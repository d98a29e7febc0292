#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/Pty.h"

namespace morvu::PtyTests {

using test::TerminalReader;

void writeAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// What a writer hands to the terminal arrives in full, however long the master end stays quiet
// before the last of it: the reader stops only once every copy of the slave end is closed.
TEST(TerminalReader, ReadsUntilEveryCopyOfTheSlaveEndIsClosed) {
    TerminalReader terminal(80);
    int copy = ::dup(terminal.slave());
    ASSERT_GE(copy, 0);
    writeAll(terminal.slave(), "first ");
    std::thread late([copy] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writeAll(copy, "last");
        ::close(copy);
    });
    std::string shown = terminal.finish();
    late.join();
    EXPECT_EQ(shown, "first last");
}

// A drawing larger than the terminal's buffer never blocks its writer, and none of it is lost.
TEST(TerminalReader, TakesMoreThanTheTerminalHolds) {
    TerminalReader terminal(80);
    std::string written(320 * 1024, 'x');
    writeAll(terminal.slave(), written);
    EXPECT_EQ(terminal.finish(), written);
}

} // namespace morvu::PtyTests
