#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Program.h"

// The argument parser's namespace, declared (empty) here so the bridge below compiles in the library,
// which never includes the parser.
namespace CLI {}

// What the tool says about itself to the service and to the user.
namespace morvu::CLI {

// Inside namespace morvu, "CLI::" names this namespace; names not declared here (CLI::App,
// CLI::ParseError, …) are found in the parser's namespace, so command code can keep writing them.
using namespace ::CLI;

inline constexpr std::string_view version = MORVU_VERSION;
// The client's name and version: the sign-in request's `client`, and (with "/" for the blank) the User-Agent.
inline constexpr std::string_view client = "morvu-cli " MORVU_VERSION;

struct ScopeTitle {
    std::string_view key;   // the service's word for the permission
    std::string_view title; // the morvu app's words for it
};

// The permissions a sign-in can ask for, in the order the morvu app shows them.
inline constexpr std::array<ScopeTitle, 9> scopeTitles{{
    {"apps", "Your Apps"},
    {"reviews", "Reviews"},
    {"replies", "Reply to Reviews"},
    {"feedback", "Support Email"},
    {"morvukit", "MorvuKit"},
    {"testflight", "TestFlight"},
    {"release", "Releases"},
    {"sales", "Sales"},
    {"store", "In-App Purchases"},
}};

inline constexpr std::array<std::string_view, scopeTitles.size()> scopes = [] {
    std::array<std::string_view, scopeTitles.size()> keys{};
    for (std::size_t i = 0; i < scopeTitles.size(); ++i) keys[i] = scopeTitles[i].key;
    return keys;
}();

// The service's base address: MORVU_API_URL when it passes Address::isBase (https, or http to
// this machine for tests); else the built-in address. Anything else is ignored silently.
std::string baseURL();

// This computer's name for people: PRETTY_HOSTNAME from /etc/machine-info, else the host name.
std::string machine();
// PRETTY_HOSTNAME in the text of a machine-info file, unquoted; nothing when absent or empty.
std::optional<std::string> prettyHostname(std::string_view machineInfo);

// Splits at commas, trims blanks and tabs (Unicode space separators, not line breaks) and drops
// empty pieces; order and duplicates are kept.
std::vector<std::string> listed(std::string_view text);

// What the program wrote to standard output, or nothing when it failed (see Program::output).
std::optional<std::string> output(const std::string& program, const std::vector<std::string>& arguments);

// Runs the program with `input` on standard input (see Program::run).
Program::Finished run(const std::string& program, const std::vector<std::string>& arguments, std::string_view input);
// Runs the program with the tool's own standard input (see Program::run).
Program::Finished run(const std::string& program, const std::vector<std::string>& arguments);

} // namespace morvu::CLI
