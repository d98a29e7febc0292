#include "support/Pasted.h"

#include <gtest/gtest.h>

#include "support/Run.h"

namespace morvu::test {

std::vector<std::string> pasted(const std::string& line) {
    // "morvu" is a function that prints each word it gets, ended by a NUL, so no word is lost.
    auto split = Run{"-c", "morvu() { printf '%s\\0' \"$@\"; }\n" + line}.program("bash").go();
    EXPECT_EQ(split.exit, 0) << line << "\n" << split.err;
    std::vector<std::string> words;
    for (std::size_t start = 0, end; (end = split.out.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(split.out.substr(start, end - start));
    return words;
}

} // namespace morvu::test
