/*
 * Tests a keyring that serves secrets on its own session bus, by running secret-tool against it to
 * store and look up a secret. Keyrings must not see each other's secrets, and a keyring's bus must
 * stop answering once the keyring is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Keyring.h"
#include "support/Run.h"

namespace KeyringTests {

using namespace morvu;

namespace {

// Runs secret-tool on the keyring's bus with the given words, feeds input on standard input, and
// gives up after twenty seconds.
test::RunResult secretTool(const test::Keyring& keyring, std::initializer_list<std::string> words,
                           std::string input = "") {
    return test::Run(words).program("secret-tool").keyring(keyring).input(std::move(input)).timeLimit(std::chrono::seconds(20)).go();
}

// Takes a bare bus address instead, for a keyring that no longer exists.
test::RunResult secretTool(const std::string& address, std::initializer_list<std::string> words) {
    return test::Run(words).program("secret-tool").env("DBUS_SESSION_BUS_ADDRESS", address).timeLimit(std::chrono::seconds(20)).go();
}

} // namespace

TEST(Keyring, StoresAndLooksUpOnItsOwnBus) {
    test::Keyring keyring;
    auto store = secretTool(keyring, {"store", "--label=x", "service", "s", "account", "a"}, "hush");
    ASSERT_EQ(store.exit, 0) << store.err;
    auto lookup = secretTool(keyring, {"lookup", "service", "s", "account", "a"});
    EXPECT_EQ(lookup.exit, 0) << lookup.err;
    // The secret comes back exactly, with no trailing line feed.
    EXPECT_EQ(lookup.out, "hush");
}

TEST(Keyring, KeyringsAreSeparateAndGoneAfterwards) {
    std::string address;
    {
        test::Keyring first;
        test::Keyring second;
        address = first.address();
        EXPECT_NE(first.address(), second.address());
        ASSERT_EQ(secretTool(first, {"store", "--label=x", "service", "s", "account", "a"}, "one").exit, 0);
        auto elsewhere = secretTool(second, {"lookup", "service", "s", "account", "a"});
        EXPECT_NE(elsewhere.exit, 0);
        EXPECT_EQ(elsewhere.out, "");
    }
    auto afterwards = secretTool(address, {"lookup", "service", "s", "account", "a"});
    EXPECT_NE(afterwards.exit, 0);
    EXPECT_EQ(afterwards.out, "");
}

} // namespace KeyringTests
