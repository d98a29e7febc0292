#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Address.h"

namespace morvu::AddressTests {
namespace {

TEST(Address, LoopbackIsThisMachineOnly) {
    struct Case {
        std::string host;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", true},         {"127.4.5.6", true},        {"127.255.255.255", true},
        {"localhost", true},         {"LocalHost", true},        {"[::1]", true},
        {"128.0.0.1", false},        {"10.0.0.1", false},        {"256.0.0.1", false},
        {"127.0.0", false},          {"127.0.0.1.5", false},     {"127.0.0.1.example.org", false},
        {"localhost.example.org", false}, {"2130706433", false}, {"[::2]", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Address::isLoopback(c.host), c.loopback) << c.host;
}

TEST(Address, RequestsGoOverHttpsOrToThisMachine) {
    struct Case {
        std::string url;
        bool reachable;
    } cases[] = {
        {"https://api.example.com", true},
        {"https://api.example.com:8443/v1/apps?limit=5&cursor=a%2Bb#x", true},
        {"HTTPS://API.EXAMPLE.COM/", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://10.0.0.1/", true},
        {"http://127.0.0.1:8080/v1/me?x=1", true},
        {"http://localhost/", true},
        {"http://[::1]:9000", true},
        // A token or a script must not travel in the clear to another machine.
        {"http://api.example.com/", false},
        {"http://10.0.0.1:8080", false},
        {"http://127.0.0.1.attacker.example/", false},
        {"http://127.0.0.1@attacker.example/", false},
        {"https://user:secret@api.example.com/", false},
        {"http://localhost.attacker.example/", false},
        // Not addresses a request can go to.
        {"", false},
        {"api.example.com", false},
        {"/v1/me", false},
        {"ftp://api.example.com", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///v1/me", false},
        {"https://:443", false},
        {"https://api.example.com:99999", false},
        {"https://api.example.com:", false},
        {"https://api.example.com:8x", false},
        {" https://api.example.com", false},
        {"https://api example.com", false},
        {"https://api.example.com/a b", false},
        {"https://api.example.com/\r\nX-Evil: 1", false},
        {"https://api.example.com\\@evil.example", false},
        {"https://-api.example.com", false},
        {"http://256.0.0.1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Address::isReachable(c.url), c.reachable) << c.url;
}

TEST(Address, ABaseAddressIsPlainAndReachable) {
    struct Case {
        std::string url;
        bool base;
    } cases[] = {
        {"https://api.example.com", true},
        {"HTTPS://API.EXAMPLE.COM", true},
        {"https://mirror.example.org:8443/cli/", true},
        {"https://mirror.example.org/c%6Ci", true},
        {"http://127.0.0.1:8080/cli", true},
        {"http://[::1]:9/cli", true},
        // Paths go after a base, so it takes no query or fragment; and it may be shown as one
        // shell word, so nothing a shell reads as more than that.
        {"https://api.example.com/?x=1", false},
        {"https://api.example.com#top", false},
        {"https://mirror.example.org/cli;rm -rf ~", false},
        {"https://mirror.example.org/cli$(id)", false},
        {"https://mirror.example.org/cli'", false},
        {"https://mirror.example.org/cli\"", false},
        {"https://mirror.example.org/c+li", false},
        // And everything a request can't reach.
        {"http://mirror.example.org/cli", false},
        {"http://127.0.0.1@mirror.example.org/cli", false},
        {"https://", false},
        {"not an address", false},
        {"https://api.example.com ", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Address::isBase(c.url), c.base) << c.url;
}

} // namespace
} // namespace morvu::AddressTests
