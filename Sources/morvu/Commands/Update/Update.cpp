// `morvu update`: replaces the running tool with the newest release, the way it was installed.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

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

// The install script in a file of the temporary folder that only this user can read, for
// /bin/sh to run; removed when it goes away. The script is not handed over with "-c": one
// argument can't hold more than 128 KiB.
class ScriptFile {
public:
    // Throws std::system_error when the file can't be made whole.
    explicit ScriptFile(std::string_view script) {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvu-install-XXXXXX").string();
        int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600, a name no one else holds
        if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkostemp");
        auto fail = [&](int error) {
            ::unlink(pattern.c_str());
            return std::system_error(error, std::generic_category(), pattern);
        };
        if (!Files::writeAll(fd, script)) {
            int error = errno;
            ::close(fd);
            throw fail(error);
        }
        if (::close(fd) != 0) throw fail(errno);
        path_ = pattern;
    }
    ~ScriptFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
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
    } catch (const std::system_error& failure) {
        Console::error("Couldn't keep the install script in a temporary file: " + failure.code().message() + ".");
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
