#include "morvu/Frame/Root.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu {

std::vector<std::string> Morvu::arguments(const std::vector<std::string>& processArgs) { return processArgs; }

int Morvu::main(int argc, char** argv) {
    CLI::App app{"morvu"};
    app.set_version_flag("--version", MORVU_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    return 0;
}

} // namespace morvu
