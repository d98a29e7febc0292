#pragma once
// A system library that only a few commands use, loaded when one of them first needs it instead of
// by the dynamic loader at every start of the tool: the video reader alone brings dozens of
// libraries, whose loading and relocation cost every command, `--version` included, most of its
// start-up. The library's -dev headers still give its types and constants; its functions are
// looked up here, by name.
#include <string>
#include <string_view>

namespace morvu {

class RuntimeLibrary {
public:
    // Opens the library by its soname ("libmediainfo.so.0"), found as the dynamic loader finds any
    // library the tool needs, never in the current folder. `package` is the Debian package that
    // holds it and `purpose` what the tool needs it for ("to read videos"), both for the refusal:
    // throws CLIError (failed) "Couldn't load <soname>, which morvu needs <purpose>. Install the
    // package <package> and run the command again." The library stays loaded for the rest of the
    // process, so functions taken from it never dangle.
    RuntimeLibrary(std::string_view soname, std::string_view package, std::string_view purpose);

    // Points `function` at the library's function called `symbol`; throws the refusal above, naming
    // the missing function, when the library has none of that name (a library of another version).
    template <class Function> void bind(Function*& function, const char* symbol) const {
        function = reinterpret_cast<Function*>(address(symbol));
    }

private:
    void* address(const char* symbol) const;
    std::string refusal(std::string_view reason) const;

    void* handle_ = nullptr;
    std::string soname_;
    std::string package_;
    std::string purpose_;
};

} // namespace morvu
