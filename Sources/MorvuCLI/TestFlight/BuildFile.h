#pragma once
// A build file on the developer's disk as an upload needs it: an .ipa (a zip archive holding
// Payload/<Name>.app) or a Mac installer .pkg, with its size and the version, build number and
// platform it carries. The archive is never unpacked: its directory is read and the app's own
// Info.plist is read into memory, nothing else, and nothing is written anywhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Service/PartUploader.h"
#include "MorvuCLI/Service/UploadPart.h"

namespace morvu {

struct BuildFile {
    std::filesystem::path url; // absolute: a relative path is taken against the current folder
    std::int64_t size = 0;     // bytes, always above 0
    std::string version;       // "1.2": --version, else CFBundleShortVersionString
    std::string number;        // "45": --build, else CFBundleVersion
    std::string platform;      // --platform, else from the Info.plist, else "macos" for a .pkg

    // The largest Info.plist read from an archive (a real one is a few KB). A larger entry, or
    // one that inflates past this whatever its header declares, counts as no Info.plist.
    static constexpr std::size_t largestInfoPlist = std::size_t{1} << 20;

    // Examines the file at `path` (as the user typed it); each option given wins over what the
    // file says. Refuses, with a CLIError:
    // - "<name> isn't an .ipa or a .pkg." (failed) for any other extension, looked at first;
    // - "No file at <path>." (notFound) when nothing can be measured there or it is empty;
    // - "<path> isn't a regular file, so it isn't read." (failed) for a FIFO, a device or a folder;
    // - "Couldn't read the version and build number from <name>: give --version and --build."
    //   (failed) when a fact is neither given nor readable: an .ipa that isn't a zip archive,
    //   has no Payload/<Name>.app/Info.plist, or whose Info.plist is no property list, is too
    //   large, nests too deep or stands for too many values (PlistLimits), or doesn't inflate to
    //   what its entry declares, has no facts.
    static BuildFile read(std::string_view path, const std::optional<std::string>& version,
                          const std::optional<std::string>& number, const std::optional<std::string>& platform);

    // The file's last path component, for messages and the service.
    std::string name() const;

    // Sends the file's bytes in the planned parts straight to Apple, four at a time, telling
    // `progress` after each finished part (on the calling thread). Fails with the first part's
    // failure (see PartUploader::send).
    void send(const std::vector<UploadPart>& parts, const PartUploader::Progress& progress = {}) const;

    // The facts an .ipa's app Info.plist holds; each absent when missing or of another type.
    struct Facts {
        std::optional<std::string> version;
        std::optional<std::string> number;
        std::optional<std::string> platform;
    };
    // The facts of the .ipa at `file`; nothing at all when any step fails. The archive and
    // property-list readers (libzip, libplist) are loaded by the first .ipa read; when one can't
    // be, a CLIError (failed) says what to install (factsOf too).
    static std::optional<Facts> infoPlist(const std::filesystem::path& file);
    // Reads the bytes of a property list (XML or binary) whose top level is a dictionary, once
    // PlistLimits has found them within what the parser can take.
    static std::optional<Facts> factsOf(std::string_view plist);
    // The app's own Info.plist among an archive's entry names, in listing order: the first name
    // that is exactly "Payload/<x>.app/Info.plist" with at least one character in <x>.
    static std::optional<std::size_t> topLevelInfoPlist(const std::vector<std::string>& names);
};

} // namespace morvu
