#include "MorvuCLI/Account/Clipboard.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace morvu::Clipboard {
namespace {

// Whether an executable file of that name is in one of PATH's folders.
bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        size_t colon = folders.find(':', start);
        if (colon == std::string_view::npos) colon = folders.size();
        std::string_view folder = folders.substr(start, colon - start);
        start = colon + 1;
        if (folder.empty()) continue; // an empty entry would mean the working folder: not looked in
        std::string candidate = std::string(folder) + "/" + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::vector<std::string>> command() {
    static const std::vector<std::vector<std::string>> programs{
        {"wl-copy"},
        {"xclip", "-selection", "clipboard"},
        {"xsel", "--clipboard", "--input"},
    };
    for (const auto& arguments : programs)
        if (onPath(arguments.front())) return arguments;
    return std::nullopt;
}

} // namespace morvu::Clipboard
