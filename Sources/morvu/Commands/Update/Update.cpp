// `morvu update`: replaces the running tool with the newest release, the way it was installed.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/UpdateNotice.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::update {

// What updates a tool from the source tree, named instead of running anything.
constexpr const char* buildCommand = "scripts/setup";

CLIError didntFinish(const std::string& command) {
    return CLIError(CLIError::Kind::failed, "The update didn't finish: " + command + " says why above.");
}

// The install script in a private folder of the user's temporary folder (Files::TemporaryFolder),
// in a file only this user can read, for /bin/sh to run; removed when it goes away, or when a
// signal ends the tool while the installer runs. The script is not handed over with "-c": one
// argument can't hold more than 128 KiB.
class ScriptFile {
public:
    // Throws std::filesystem::filesystem_error when the file can't be made whole.
    explicit ScriptFile(std::string_view script) : folder_("morvu-install-"), path_(folder_.path() / "install.sh") {
        Files::writeAtomically(path_, script, Files::Privacy::ownerOnly, Files::Existing::refuse);
    }

    std::string path() const { return path_.string(); }

private:
    Files::TemporaryFolder folder_;
    std::filesystem::path path_;
};

// Runs the install script, fetched whole first: a script that is missing, cut off or too large
// never reaches the shell, so a failed download can't pass for an update. The reason goes on
// standard error, above the failure that points to it.
Program::Finished runInstallScript(const std::string& command) {
    std::string script;
    try {
        script = Spinner::during([] { return UpdateNotice::installer(); });
    } catch (const Http::TransportError& failure) {
        Console::error("Couldn't fetch " + UpdateNotice::installScript() + ": " + failure.what());
        throw didntFinish(command);
    }
    std::optional<ScriptFile> file;
    try {
        file.emplace(script);
    } catch (const std::filesystem::filesystem_error& failure) {
        Console::error("Couldn't keep the install script in a temporary file: " + failure.path1().string() + ": " +
                       failure.code().message() + ".");
        throw didntFinish(command);
    }
    return CLI::run("/bin/sh", {file->path()});
}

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
        auto finished = homebrew ? CLI::run("/bin/sh", {"-c", command}) : runInstallScript(command);
        if (finished.status < 0) throw std::system_error(finished.error, std::generic_category(), "/bin/sh");
        if (finished.status != 0) throw didntFinish(command);

        auto notes = UpdateNotice::notes(newest);
        for (const auto& line : UpdateNotice::updated(own, newest, notes, TextStyle::current())) printLine(line);
    }
};

void add(CLI::App& root) {
    addCommand(root, "update",
               "Update morvu the way it was installed: with Homebrew, or " + std::string(UpdateNotice::site) +
                   "'s install script.",
               std::make_shared<UpdateCommand>());
}

} // namespace morvu::commands::update
