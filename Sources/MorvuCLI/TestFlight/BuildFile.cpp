#include "MorvuCLI/TestFlight/BuildFile.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include <plist/plist.h>
#include <zip.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/RuntimeLibrary.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Core/ZipLibrary.h"
#include "MorvuCLI/TestFlight/PlistLimits.h"

namespace morvu {
namespace BuildFileDetail {

// The archive and property-list readers, loaded by the first .ipa read: only builds upload reads one.
const ZipLibrary::Calls& zipLibrary() { return ZipLibrary::calls("to read an .ipa"); }

struct PlistCalls {
    decltype(&plist_from_bin) fromBinary;
    decltype(&plist_from_xml) fromXml;
    decltype(&plist_free) free;
    decltype(&plist_get_node_type) type;
    decltype(&plist_get_string_ptr) string;
    decltype(&plist_dict_get_size) dictSize;
    decltype(&plist_dict_get_item) dictItem;
    decltype(&plist_array_get_size) arraySize;
    decltype(&plist_array_get_item) arrayItem;
};

const PlistCalls& plistLibrary() {
    static const PlistCalls loaded = [] {
        RuntimeLibrary library("libplist-2.0.so.3", "libplist3", "to read an app's Info.plist");
        PlistCalls c{};
        library.bind(c.fromBinary, "plist_from_bin");
        library.bind(c.fromXml, "plist_from_xml");
        library.bind(c.free, "plist_free");
        library.bind(c.type, "plist_get_node_type");
        library.bind(c.string, "plist_get_string_ptr");
        library.bind(c.dictSize, "plist_dict_get_size");
        library.bind(c.dictItem, "plist_dict_get_item");
        library.bind(c.arraySize, "plist_array_get_size");
        library.bind(c.arrayItem, "plist_array_get_item");
        return c;
    }();
    return loaded;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zipLibrary().discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zipLibrary().closeEntry(entry); }
};
struct PlistFree {
    void operator()(plist_t node) const { plistLibrary().free(node); }
};

using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;
using Plist = std::unique_ptr<void, PlistFree>;

// The last component of a path as typed: trailing slashes don't count.
std::string lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The extension of a file name, in lower case; none for a name that only starts with a dot.
std::string extensionOf(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return Unicode::asciiLowered(name.substr(dot + 1));
}

// A string value, or nothing for any other type. Text that isn't UTF-8, or holds a NUL, is no
// string either. The value is read with its length: the library's copying getter aborts the
// program on a string holding a NUL, which a list's bytes can carry.
std::optional<std::string> stringOf(plist_t node) {
    if (!node || plistLibrary().type(node) != PLIST_STRING) return std::nullopt;
    std::uint64_t length = 0;
    const char* raw = plistLibrary().string(node, &length);
    if (!raw) return std::nullopt;
    std::string text(raw, static_cast<std::size_t>(length));
    if (text.find('\0') != std::string::npos || !Unicode::isValidUtf8(text)) return std::nullopt;
    return text;
}

// Only the first supported platform counts: AppleTVOS and XROS name theirs, anything else is iOS.
std::string platformOf(plist_t dictionary) {
    const PlistCalls& calls = plistLibrary();
    if (calls.dictSize(dictionary) == 0) return "ios";
    plist_t list = calls.dictItem(dictionary, "CFBundleSupportedPlatforms");
    if (!list || calls.type(list) != PLIST_ARRAY) return "ios";
    const uint32_t count = calls.arraySize(list);
    if (count == 0) return "ios";
    std::optional<std::string> first;
    for (uint32_t i = 0; i < count; ++i) {
        auto word = stringOf(calls.arrayItem(list, i));
        if (!word) return "ios"; // not an array of strings
        if (i == 0) first = std::move(word);
    }
    if (*first == "AppleTVOS") return "tvos";
    if (*first == "XROS") return "visionos";
    return "ios";
}

// The whole entry, read through its end (where the archive's checksum is verified), or nothing
// when it is larger than the cap, can't be read, or isn't the size its header declares.
std::optional<std::string> entryBytes(zip_t* archive, zip_uint64_t index) {
    const ZipLibrary::Calls& calls = zipLibrary();
    zip_stat_t stat;
    calls.statInit(&stat);
    if (calls.stat(archive, index, 0, &stat) != 0) return std::nullopt;
    const bool sized = (stat.valid & ZIP_STAT_SIZE) != 0;
    if (sized && stat.size > BuildFile::largestInfoPlist) return std::nullopt;

    Entry entry(calls.openEntry(archive, index, 0));
    if (!entry) return std::nullopt;
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t got = calls.read(entry.get(), chunk, sizeof chunk);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > BuildFile::largestInfoPlist) return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (sized && bytes.size() != stat.size) return std::nullopt;
    return bytes;
}

} // namespace BuildFileDetail

using namespace BuildFileDetail;

std::optional<std::size_t> BuildFile::topLevelInfoPlist(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string_view name = names[i];
        constexpr std::string_view head = "Payload/";
        constexpr std::string_view tail = "/Info.plist";
        if (!name.starts_with(head) || !name.ends_with(tail) || name.size() < head.size() + tail.size()) continue;
        const std::string_view app = name.substr(head.size(), name.size() - head.size() - tail.size());
        if (app.find('/') != std::string_view::npos) continue; // deeper: a framework's, a plug-in's
        if (app.size() >= 5 && app.ends_with(".app")) return i;
    }
    return std::nullopt;
}

std::optional<BuildFile::Facts> BuildFile::factsOf(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > largestInfoPlist) return std::nullopt;
    // Judged from the bytes first: the parser can't be trusted with every shape it is handed.
    if (!PlistLimits::within(bytes)) return std::nullopt;
    const PlistCalls& calls = plistLibrary();
    const auto length = static_cast<uint32_t>(bytes.size());
    plist_t parsed = nullptr;
    if (PlistLimits::isBinary(bytes))
        calls.fromBinary(bytes.data(), length, &parsed);
    else
        calls.fromXml(bytes.data(), length, &parsed);
    Plist root(parsed);
    if (!root || calls.type(root.get()) != PLIST_DICT) return std::nullopt;

    Facts facts;
    facts.version = stringOf(calls.dictItem(root.get(), "CFBundleShortVersionString"));
    facts.number = stringOf(calls.dictItem(root.get(), "CFBundleVersion"));
    facts.platform = platformOf(root.get());
    return facts;
}

std::optional<BuildFile::Facts> BuildFile::infoPlist(const std::filesystem::path& file) {
    const ZipLibrary::Calls& calls = zipLibrary();
    plistLibrary(); // both readers, or neither: a missing one is named before anything is read
    int error = 0;
    Archive archive(calls.open(file.c_str(), ZIP_RDONLY, &error));
    if (!archive) return std::nullopt;
    const zip_int64_t count = calls.count(archive.get(), 0);
    if (count <= 0) return std::nullopt;

    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = calls.name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.emplace_back(name ? name : "");
    }
    const auto index = topLevelInfoPlist(names);
    if (!index) return std::nullopt;
    const auto bytes = entryBytes(archive.get(), *index);
    if (!bytes) return std::nullopt;
    return factsOf(*bytes);
}

BuildFile BuildFile::read(std::string_view path, const std::optional<std::string>& version,
                          const std::optional<std::string>& number, const std::optional<std::string>& platform) {
    const std::string name = lastComponent(path);
    const std::string extension = extensionOf(name);
    if (extension != "ipa" && extension != "pkg")
        throw CLIError(CLIError::Kind::failed, name + " isn't an .ipa or a .pkg.");

    const CLIError missing(CLIError::Kind::notFound, "No file at " + std::string(path) + ".");
    std::error_code failure;
    const auto url = std::filesystem::absolute(std::filesystem::path(path), failure);
    if (failure) throw missing;
    // Only a regular file (a link to one included) has bytes to send; what else stands there (a
    // FIFO, a device, a folder) is refused as every file of the user's is.
    const auto status = std::filesystem::status(url, failure);
    if (!std::filesystem::exists(status)) throw missing;
    if (!std::filesystem::is_regular_file(status)) throw Files::notRegularFile(path);
    const auto size = std::filesystem::file_size(url, failure);
    if (failure || size == 0 || size > static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max()))
        throw missing;

    // The archive is opened only for a fact that wasn't given.
    std::optional<Facts> facts;
    if (extension == "ipa" && !(version && number && platform)) facts = infoPlist(url);

    BuildFile file;
    file.url = url;
    file.size = static_cast<std::int64_t>(size);
    auto settled = [&](const std::optional<std::string>& given, std::optional<std::string> Facts::*fact)
        -> std::optional<std::string> {
        if (given) return given;
        if (facts) return (*facts).*fact;
        return std::nullopt;
    };
    auto fileVersion = settled(version, &Facts::version);
    auto fileNumber = settled(number, &Facts::number);
    auto filePlatform = settled(platform, &Facts::platform);
    if (!filePlatform && extension == "pkg") filePlatform = "macos";
    if (!fileVersion || !fileNumber || !filePlatform)
        throw CLIError(CLIError::Kind::failed,
                       "Couldn't read the version and build number from " + name + ": give --version and --build.");
    file.version = std::move(*fileVersion);
    file.number = std::move(*fileNumber);
    file.platform = std::move(*filePlatform);
    return file;
}

std::string BuildFile::name() const { return lastComponent(url.string()); }

void BuildFile::send(const std::vector<UploadPart>& parts, const PartUploader::Progress& progress) const {
    PartUploader::send(url, parts, 4, progress);
}

} // namespace morvu
