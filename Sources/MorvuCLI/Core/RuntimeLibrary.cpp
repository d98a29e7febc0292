#include "MorvuCLI/Core/RuntimeLibrary.h"

#include <dlfcn.h>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu {

RuntimeLibrary::RuntimeLibrary(std::string_view soname, std::string_view package, std::string_view purpose)
    : soname_(soname), package_(package), purpose_(purpose) {
    // A bare soname (no slash) is looked up only where the loader looks for the tool's own
    // libraries. Every function is bound now, so a library that lacks one fails here, in words,
    // and never later in the middle of a call.
    if (soname_.find('/') == std::string::npos) handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw CLIError(CLIError::Kind::failed, refusal(""));
}

void* RuntimeLibrary::address(const char* symbol) const {
    ::dlerror();
    void* found = ::dlsym(handle_, symbol);
    if (!found || ::dlerror()) throw CLIError(CLIError::Kind::failed, refusal(std::string(": it has no ") + symbol));
    return found;
}

std::string RuntimeLibrary::refusal(std::string_view reason) const {
    return "Couldn't load " + soname_ + ", which morvu needs " + purpose_ + std::string(reason) +
           ". Install the package " + package_ + " and run the command again.";
}

} // namespace morvu
