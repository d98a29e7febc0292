// `morvu update`: replaces the running tool with the newest release, the way it was installed.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Service/UpdateNotice.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"

namespace morvu {
namespace {

// What updates a tool from the source tree, named instead of running anything.
constexpr const char* buildCommand = "scripts/setup";

struct UpdateCommand : Command {
    void run() override {
        std::string own(CLI::version);
        std::string newest = Spinner::during([] { return UpdateNotice::newest(); });
        if (!UpdateNotice::isNewer(newest, own)) {
            printLine("morvu CLI " + own + " is the newest.");
            return;
        }

        std::string path = UpdateNotice::executablePath();
        if (UpdateNotice::isBuild(path))
            throw CLIError(CLIError::Kind::failed, "This morvu is a build of its repo (" + path +
                                                       "): update it with git pull and " + buildCommand + ".");

        bool homebrew = UpdateNotice::isHomebrew(path);
        std::string label = homebrew ? "Homebrew" : std::string(UpdateNotice::site) + "'s install script";
        std::string command = UpdateNotice::howTo(homebrew);
        printLine("Updating with " + label + ": " + TextStyle::current().dim(command));
        // The installer writes to the same terminal: what we said must come first.
        std::fflush(stdout);

        // The installer talks to the terminal itself: standard input, output and error are shared,
        // so it can ask (sudo's password, Homebrew's questions) and be answered.
        auto finished = CLI::run("/bin/sh", {"-c", command});
        if (finished.status < 0) throw std::system_error(finished.error, std::generic_category(), "/bin/sh");
        if (finished.status != 0)
            throw CLIError(CLIError::Kind::failed, "The update didn't finish: " + command + " says why above.");

        auto notes = UpdateNotice::notes(newest);
        for (const auto& line : UpdateNotice::updated(own, newest, notes, TextStyle::current())) printLine(line);
    }
};

void addUpdate(CLI::App& root) {
    addCommand(root, "update",
               "Update morvu the way it was installed: with Homebrew, or " + std::string(UpdateNotice::site) +
                   "'s install script.",
               std::make_shared<UpdateCommand>());
}

static const FamilyRegistration updateRegistration{9, addUpdate};

} // namespace
} // namespace morvu
