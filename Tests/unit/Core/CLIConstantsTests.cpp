#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/CLI.h"
#include "support/Fixtures.h"

namespace morvu::CLIConstantsTests {
namespace {

using test::ScopedEnv;

using Words = std::vector<std::string>;

TEST(CLIConstants, NamesAndScopes) {
    EXPECT_EQ(CLI::version, "1.1.2");
    EXPECT_EQ(CLI::client, "morvu-cli 1.1.2");
    std::vector<std::pair<std::string, std::string>> titles;
    for (const auto& scope : CLI::scopeTitles) titles.emplace_back(scope.key, scope.title);
    EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::string>>{
                          {"apps", "Your Apps"},
                          {"reviews", "Reviews"},
                          {"replies", "Reply to Reviews"},
                          {"feedback", "Support Email"},
                          {"morvukit", "MorvuKit"},
                          {"testflight", "TestFlight"},
                          {"release", "Releases"},
                          {"sales", "Sales"},
                          {"store", "In-App Purchases"},
                      }));
    ASSERT_EQ(CLI::scopes.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(CLI::scopes[i], titles[i].first);
}

TEST(CLIConstants, BaseAddressTakesOnlyWhatTheAddressRuleAllows) {
    // The rule itself is Address::isBase's (AddressTests); here, that MORVU_API_URL goes through it
    // and is taken exactly as written or ignored without a word.
    const std::string builtIn = MORVU_API_URL_DEFAULT;
    struct Case {
        std::optional<std::string> value;
        bool taken;
    } cases[] = {
        {std::nullopt, false},
        {"https://api.example.com:8443/base", true},
        {"HTTPS://API.EXAMPLE.COM", true},
        {"http://127.0.0.1:8080", true},
        {"http://api.example.com", false},
        {"http://127.0.0.1@attacker.example", false},
        {"https://api.example.com/?x=1", false},
        {"https://api.example.com ", false},
        {"not an address", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ScopedEnv env("MORVU_API_URL", c.value);
        EXPECT_EQ(CLI::baseURL(), c.taken ? *c.value : builtIn) << c.value.value_or("(unset)");
    }
    EXPECT_TRUE(builtIn.starts_with("https://"));
}

TEST(CLIConstants, Listed) {
    struct Case {
        std::string text;
        Words pieces;
    } cases[] = {
        {" a, ,b,,c ,", {"a", "b", "c"}},
        {"", {}},
        {" \t , ,,", {}},
        {"a,a", {"a", "a"}},
        {"apps,reviews", {"apps", "reviews"}},
        {"\xC2\xA0" "apps\xE3\x80\x80,\xE2\x80\x89sales", {"apps", "sales"}}, // no-break, ideographic, thin spaces
        {"a\n,\nb", {"a\n", "\nb"}},                                          // line breaks are not blanks
        {"caf\xC3\xA9 ,  na\xC3\xAFve", {"caf\xC3\xA9", "na\xC3\xAFve"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CLI::listed(c.text), c.pieces) << c.text;
}

TEST(CLIConstants, PrettyHostnameFromMachineInfo) {
    struct Case {
        std::string file;
        std::optional<std::string> name;
    } cases[] = {
        {"PRETTY_HOSTNAME=\"Ada's Laptop\"\n", "Ada's Laptop"},
        {"CHASSIS=laptop\nPRETTY_HOSTNAME='Build box'\nICON_NAME=computer\n", "Build box"},
        {"PRETTY_HOSTNAME=plain\n", "plain"},
        {"PRETTY_HOSTNAME=\"Say \\\"hi\\\"\"", "Say \"hi\""},
        {"PRETTY_HOSTNAME=\"Office\"\r\n", "Office"},
        {"  PRETTY_HOSTNAME=\"Indented\"\n", "Indented"},
        {"# PRETTY_HOSTNAME=Commented\n", std::nullopt},
        {"PRETTY_HOSTNAME=\n", std::nullopt},
        {"PRETTY_HOSTNAME=\"\"\n", std::nullopt},
        {"CHASSIS=laptop\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CLI::prettyHostname(c.file), c.name) << c.file;
}

TEST(CLIConstants, MachineFallsBackToTheHostName) {
    std::string info = test::readFile("/etc/machine-info");
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(CLI::machine(), CLI::prettyHostname(info).value_or(host));
    EXPECT_FALSE(CLI::machine().empty());
}

} // namespace
} // namespace morvu::CLIConstantsTests
