#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/RuntimeLibrary.h"

namespace morvu::RuntimeLibraryTests {

// The refusal of loading, or nothing when it loaded and bound `symbol`.
std::string refusal(const std::string& soname, const char* symbol = "zlibVersion") {
    try {
        RuntimeLibrary library(soname, "zlib1g", "to test loading");
        const char* (*version)() = nullptr;
        library.bind(version, symbol);
        return version ? "" : "bound to nothing";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), CLIError::Kind::failed);
        return error.description();
    }
}

TEST(RuntimeLibrary, BindsTheFunctionsOfALibraryFoundByItsSoname) {
    RuntimeLibrary library("libz.so.1", "zlib1g", "to test loading");
    const char* (*version)() = nullptr;
    library.bind(version, "zlibVersion");
    ASSERT_TRUE(version);
    EXPECT_EQ(version()[0], '1');
}

TEST(RuntimeLibrary, SaysWhatToInstallWhenItCantBeLoaded) {
    const std::string missing = "Couldn't load libmorvu-absent.so.0, which morvu needs to test loading. Install the "
                                "package zlib1g and run the command again.";
    EXPECT_EQ(refusal("libmorvu-absent.so.0"), missing);
    // A library of another version, without the function asked for.
    EXPECT_EQ(refusal("libz.so.1", "morvuAbsentFunction"),
              "Couldn't load libz.so.1, which morvu needs to test loading: it has no morvuAbsentFunction. Install "
              "the package zlib1g and run the command again.");
    // Only ever by soname, never from a path (the current folder's included), even one that exists.
    for (const std::string path : {"./libz.so.1", "/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1"})
        EXPECT_EQ(refusal(path).rfind("Couldn't load " + path + ", which", 0), 0u) << path;
}

} // namespace morvu::RuntimeLibraryTests
