#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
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
    // On manual time that nothing moves, a wait for the keyring's deadline would never end: these
    // calls coming back at all, with the clock where it stood, shows that none was waited for.
    Clock::ManualTime clock;
    const auto started = Clock::monotonic();
    for (std::optional<std::string> address : {std::optional<std::string>(), std::optional<std::string>(""),
                                               std::optional<std::string>("autolaunch:")}) {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address);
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
    }
    EXPECT_EQ(Clock::monotonic(), started);
    EXPECT_TRUE(clock.pauses().empty());
}

// A session bus that takes a connection and never says a word, so a keyring call through it can
// only end at the keyring's deadline.
class SilentBus {
public:
    SilentBus() {
        path_ = (folder_.path() / "bus").string();
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path_.size() >= sizeof(address.sun_path)) throw std::runtime_error("bus path too long");
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0)
            throw std::runtime_error("no bus socket");
    }
    ~SilentBus() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    std::string address() const { return "unix:path=" + path_; }

    // Waits until a client has connected and asked to authenticate: it then waits for an answer.
    // False when none came in 30 s (a guard against hanging only).
    bool awaitAuthentication() {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 30000) != 1) return false;
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::string heard;
        char buffer[256];
        while (heard.find("\r\n") == std::string::npos) {
            pollfd reading{client_, POLLIN, 0};
            if (::poll(&reading, 1, 30000) != 1) return false;
            auto got = ::read(client_, buffer, sizeof buffer);
            if (got <= 0) return false;
            heard.append(buffer, static_cast<std::size_t>(got));
        }
        return heard.find("AUTH") != std::string::npos;
    }

    // Ends the connection: the client then fails at once.
    void hangUp() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

private:
    test::TempDir folder_;
    std::string path_;
    int listener_ = -1;
    int client_ = -1;
};

// Runs before the keyring tests below on purpose: the process keeps a session bus connection once
// one is made, and later calls would reach that bus instead of this one.
TEST(Credentials, AKeyringThatNeverAnswersFailsWhenTheToolsClockPassesItsDeadline) {
    Clock::ManualTime clock;
    SilentBus silent;
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", silent.address());
    std::mutex mutex;
    std::condition_variable_any ended;
    bool returned = false;
    std::jthread server([&] {
        EXPECT_TRUE(silent.awaitAuthentication()) << "the call reached the bus and waits for it";
        clock.advance(std::chrono::seconds(Credentials::keyringSeconds));
        // The bus hangs up a good while later in real time: a deadline kept on any clock but the
        // tool's would still be running then, and the call would end on the hang-up instead.
        std::unique_lock lock(mutex);
        ended.wait_for(lock, std::chrono::seconds(3), [&] { return returned; });
        silent.hangUp();
    });
    try {
        Credentials::save("t");
        ADD_FAILURE() << "kept on a silent bus";
    } catch (const CLIError& error) {
        // 24 is GIO's "timed out".
        EXPECT_EQ(error.description(), "Couldn't keep the token in the Keychain (24). Unlock it (security "
                                       "unlock-keychain) and run morvu login again.");
    }
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    ended.notify_all();
    EXPECT_TRUE(clock.pauses().empty()) << "the keyring's deadline follows the clock; it asks for no pause";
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
