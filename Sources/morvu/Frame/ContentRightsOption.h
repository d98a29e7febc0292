#pragma once
// The Content Rights answer as a command-line value: "yes", "y" or "true" say the app uses
// content of others and has the rights to it; "no", "n" or "false" that it uses none. Any letter
// case; another word is the parser's validation error (exit 2).
#include <optional>
#include <string>

#include "MorvuCLI/Listing/AppInfo.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace morvu {

// Declares the option `name` taking one such word into `into`; help lists the values yes and no.
CLI::Option* addContentRights(CLI::App& app, const std::string& name, std::optional<ContentRights>& into,
                              const std::string& help);

} // namespace morvu
