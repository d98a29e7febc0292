/*
 * Guards and writes owner-only files, turning each failure into a CLIError that a user can read.
 * checkFree is the early, cheap check. write hands the work to Files::writeAtomically and maps the
 * step that failed to one message. Both share the "already there" wording, so a file that appears
 * between the early check and the write gets the same refusal.
 */
#include "MorvuCLI/Store/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"

namespace morvu::PrivateFile {
namespace {

CLIError alreadyThere(const std::string& path) {
    return CLIError(CLIError::Kind::failed, path + " is already there, so it's left as it is. --force writes over it.");
}

CLIError notWritten(const std::string& path, int error) {
    return CLIError(CLIError::Kind::failed, "Couldn't write " + path + ": " + std::strerror(error) + ".");
}

CLIError notWritten(const std::string& path) { return CLIError(CLIError::Kind::failed, "Couldn't write " + path + "."); }

CLIError notPrivate(const std::string& path) {
    return CLIError(CLIError::Kind::failed, "Couldn't make " + path + " readable only by you.");
}

} // namespace

void checkFree(const std::string& path, bool force) {
    if (force) return;
    // lstat, not stat: a link whose target is gone is still something at the path.
    struct stat info {};
    // A return of 0 means something is at the path; any failure, including not found, lets the run
    // go on.
    if (::lstat(path.c_str(), &info) == 0) throw alreadyThere(path);
}

void write(std::string_view bytes, const std::string& path, bool force) {
    try {
        Files::writeAtomically(path, bytes, Files::Privacy::ownerOnly,
                               force ? Files::Existing::replace : Files::Existing::refuse);
    } catch (const Files::WriteError& failure) {
        const int error = failure.code().value();
        switch (failure.step()) {
        case Files::WriteStep::target: // a private file replaces a link and never follows it
        case Files::WriteStep::create: throw notWritten(path, error);
        case Files::WriteStep::mode: throw notPrivate(path);
        case Files::WriteStep::fill: throw notWritten(path);
        case Files::WriteStep::place:
            // EEXIST at the placing step without force means the path was taken after checkFree
            // passed, so it reads as the same refusal.
            if (!force && error == EEXIST) throw alreadyThere(path);
            throw notWritten(path, error);
        }
        // Rethrows the original WriteError for any step the switch does not name.
        throw;
    }
}

} // namespace morvu::PrivateFile
