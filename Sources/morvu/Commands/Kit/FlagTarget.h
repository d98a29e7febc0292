#pragma once
// The flag a change is about: its key, as the positional argument, and the app (`--app`). A key
// that would name another address than the flag's own is refused by the parser (exit 2).
#include <cstdint>
#include <string>
#include <string_view>

#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::kit {

struct FlagTarget {
    std::string key;
    AppOption target;

    void add(CLI::App& cli);
    // The flag's path with `suffix` ("", "/appstore", "/off", …) after it; resolves the app first.
    std::string path(const Client& client, std::string_view suffix) const;
};

} // namespace morvu::commands::kit
