#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Service/Credentials.h"
#include "support/Fixtures.h"
#include "support/Keyring.h"
#include "support/Run.h"

namespace morvu::CredentialsTests {
namespace {

using Credentials::Source;
using test::ScopedEnv;

TEST(Credentials, EnvironmentTokenIsTrimmedAndBlankMeansUnset) {
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> token;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, std::nullopt},
             {"", std::nullopt},
             {" \t\r\n ", std::nullopt},
             {"\u00a0\u2028", std::nullopt}, // Unicode white space and line separators too
             {"  tok-en\n", "tok-en"},
             {"\u3000a b\u0085", "a b"}, // inner blanks stay
         }) {
        ScopedEnv token("MORVU_TOKEN", c.value);
        EXPECT_EQ(Credentials::environmentToken(), c.token) << c.value.value_or("(unset)");
        EXPECT_EQ(Credentials::isFromEnvironment(), c.token.has_value());
        auto current = Credentials::current();
        if (c.token)
            EXPECT_EQ(current, (Credentials::Current{*c.token, Source::environment}));
        else
            EXPECT_FALSE(current) << "no bus, so nothing stored either";
    }
}

TEST(Credentials, OnlyTokensWithoutControlCharactersAreSendable) {
    EXPECT_TRUE(Credentials::sendable("mv_0123abcDEF-._~+/="));
    EXPECT_TRUE(Credentials::sendable("tök"));
    for (const std::string& bad : std::vector<std::string>{"a\nb", "a\rb", "tok\n", "a\tb", std::string("a\0b", 3), "a\x7f", "a\u0085b", "\x1b[31m"})
        EXPECT_FALSE(Credentials::sendable(bad)) << bad;
}

TEST(Credentials, WithoutABusNothingIsStoredAndSavingFailsAtOnce) {
    for (std::optional<std::string> address : {std::optional<std::string>(), std::optional<std::string>(""),
                                               std::optional<std::string>("autolaunch:")}) {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address);
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(Credentials::stored());
        try {
            Credentials::save("t");
            ADD_FAILURE() << "kept without a bus";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            // 45 is GIO's "not connected".
            EXPECT_EQ(error.description(), "Couldn't keep the token in the Keychain (45). Unlock it (security "
                                           "unlock-keychain) and run morvu login again.");
        }
        Credentials::remove();
        // Nothing waited for the keyring: a wait would run its whole 5 s deadline, while these three
        // calls take milliseconds however busy the machine is.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    }
}

// Against a real Secret Service on a private bus. It takes a while to start, and the process keeps
// its connection to a session bus once made, so one keyring serves every test of this binary.
class CredentialsKeyring : public ::testing::Test {
protected:
    static test::Keyring& keyring() {
        static test::Keyring shared;
        return shared;
    }
    static void SetUpTestSuite() { bus = new ScopedEnv("DBUS_SESSION_BUS_ADDRESS", keyring().address()); }
    static void TearDownTestSuite() {
        Credentials::remove();
        delete bus;
        bus = nullptr;
    }
    void SetUp() override { Credentials::remove(); }

    static test::RunResult secretTool(std::initializer_list<std::string> words, std::string input = "") {
        return test::Run(words).program("secret-tool").keyring(keyring()).input(std::move(input)).go();
    }

    static ScopedEnv* bus;
    ScopedEnv noToken{"MORVU_TOKEN", std::nullopt};
};

ScopedEnv* CredentialsKeyring::bus = nullptr;

TEST_F(CredentialsKeyring, SaveReplacesTheOneItem) {
    Credentials::save("first");
    Credentials::save("second");
    EXPECT_EQ(Credentials::stored(), "second");
    auto lookup = secretTool({"lookup", "service", "com.morvu.cli", "account", "token"});
    EXPECT_EQ(lookup.out, "second");
    auto search = secretTool({"search", "--all", "service", "com.morvu.cli", "account", "token"});
    EXPECT_NE(search.out.find("label = morvu CLI"), std::string::npos) << search.out;
    EXPECT_EQ(search.out.find("label = morvu CLI"), search.out.rfind("label = morvu CLI")) << "exactly one item";
    EXPECT_EQ(Credentials::current(), (Credentials::Current{"second", Source::stored}));
}

TEST_F(CredentialsKeyring, StoredTokenComesBackExactlyAndTheEnvironmentStillWins) {
    // Planted by another program, with a line end: given back as kept, not trimmed.
    ASSERT_EQ(secretTool({"store", "--label=other", "service", "com.morvu.cli", "account", "token"}, "kept\n").exit, 0);
    EXPECT_EQ(Credentials::stored(), "kept\n");
    EXPECT_FALSE(Credentials::sendable(*Credentials::stored()));

    ScopedEnv token("MORVU_TOKEN", " from-env ");
    EXPECT_EQ(Credentials::current(), (Credentials::Current{"from-env", Source::environment}));
    EXPECT_EQ(Credentials::stored(), "kept\n") << "the keyring is still read";
    Credentials::remove();
    EXPECT_FALSE(Credentials::stored()) << "and still forgotten";
}

TEST_F(CredentialsKeyring, AValueThatIsNotTextCountsAsNone) {
    ASSERT_EQ(secretTool({"store", "--label=x", "service", "com.morvu.cli", "account", "token"}, "\xff\xfe\x80").exit, 0);
    EXPECT_FALSE(Credentials::stored());
    EXPECT_FALSE(Credentials::current());
}

TEST_F(CredentialsKeyring, RemoveForgetsAndIsSilentWithNothingKept) {
    Credentials::save("bye");
    Credentials::remove();
    EXPECT_FALSE(Credentials::stored());
    EXPECT_NE(secretTool({"lookup", "service", "com.morvu.cli", "account", "token"}).exit, 0);
    EXPECT_NO_THROW(Credentials::remove());
    // Items of other services are none of ours.
    ASSERT_EQ(secretTool({"store", "--label=x", "service", "elsewhere", "account", "token"}, "theirs").exit, 0);
    Credentials::remove();
    EXPECT_EQ(secretTool({"lookup", "service", "elsewhere", "account", "token"}).out, "theirs");
    EXPECT_FALSE(Credentials::stored());
}

} // namespace
} // namespace morvu::CredentialsTests
