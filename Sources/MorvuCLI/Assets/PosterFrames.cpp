#include "MorvuCLI/Assets/PosterFrames.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/JsonFile.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Frames {

namespace fs = std::filesystem;

namespace poster_frames_detail {

// The file as an object of texts, or nothing when it is something else.
std::optional<FrameMap> decoded(std::string_view bytes) {
    auto json = JsonText::tryParse(bytes);
    if (!json || !json->is_object()) return std::nullopt;
    FrameMap out;
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) return std::nullopt;
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

std::string notFrames(const std::string& file) {
    return file + " isn't each video's path and its poster frame, as {\"en-US/iPhone 6.9/01.mov\": \"00:00:05:00\"}.";
}

// The file that `write` and `moved` change, or nothing when there is none. A file that is there but
// can't be read throws the reading's error; one that isn't an object of texts stops the command
// rather than being written over, so hand-made poster frames are never lost.
std::optional<FrameMap> existing(AssetKind kind, const fs::path& root) {
    std::string bytes;
    try {
        bytes = Files::readUserFile(root / path(kind), path(kind));
    } catch (const fs::filesystem_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) return std::nullopt;
        throw;
    }
    auto frames = decoded(bytes);
    if (!frames)
        throw CLIError(CLIError::Kind::failed,
                       notFrames(path(kind)) + " Mend it or move it away, then run the command again.");
    return frames;
}

void save(const FrameMap& frames, AssetKind kind, const fs::path& root) {
    const fs::path file = root / path(kind);
    if (frames.empty()) {
        fs::remove(file); // throws filesystem_error when it can't be removed; a missing file is fine
        return;
    }
    Files::writeInRepository(root, file, JsonFile::text(encodeValue(frames)));
}

bool twoDigits(std::string_view field) {
    return field.size() == 2 && field[0] >= '0' && field[0] <= '9' && field[1] >= '0' && field[1] <= '9';
}

int valueOf(std::string_view field) { return (field[0] - '0') * 10 + (field[1] - '0'); }

} // namespace poster_frames_detail

bool isFrame(std::string_view text) {
    using namespace poster_frames_detail;
    std::string_view fields[4];
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = text.find(':', start);
        if (count == 4) return false;
        fields[count++] = text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (count != 4) return false;
    for (auto field : fields)
        if (!twoDigits(field)) return false;
    return valueOf(fields[1]) <= 59 && valueOf(fields[2]) <= 59;
}

FrameMap::const_iterator entryFor(const FrameMap& frames, std::string_view key) {
    if (auto exact = frames.find(std::string(key)); exact != frames.end()) return exact;
    return std::find_if(frames.begin(), frames.end(),
                        [key](const auto& entry) { return unicodeEqual(entry.first, key); });
}

std::string path(AssetKind kind) { return "metadata/" + std::string(AssetKinds::command(kind)) + "/frames.json"; }

Reading read(AssetKind kind, const fs::path& root) {
    using namespace poster_frames_detail;
    if (kind == AssetKind::screenshots) return {};
    auto folder = Assets::folder(kind, root);
    if (!folder) return {};
    const std::string file = *folder + "/frames.json";
    std::string bytes;
    try {
        bytes = Files::readUserFile(root / file, file);
    } catch (const CLIError&) {
        throw; // not a regular file: refused, never passed over as if there were no frames
    } catch (const std::exception&) {
        return {}; // above all a missing file: no poster frames, and no problem
    }
    auto frames = decoded(bytes);
    if (!frames) return {{}, {notFrames(file)}};

    Reading out;
    for (auto& [key, value] : *frames) {
        if (isFrame(value))
            out.frames.emplace(key, value);
        else
            out.problems.push_back(file + " gives " + key + " the poster frame " + value +
                                   ", which isn't HH:MM:SS:FF (00:00:05:00).");
    }
    return out;
}

void check(AssetKind kind, const fs::path& root) { poster_frames_detail::existing(kind, root); }

void write(const std::map<std::string, std::string>& frames, const std::vector<std::string>& replacing,
           AssetKind kind, const fs::path& root) {
    using namespace poster_frames_detail;
    auto had = existing(kind, root);
    FrameMap result = had.value_or(FrameMap{});
    std::erase_if(result, [&](const auto& entry) {
        for (const auto& folder : replacing) {
            const std::string& key = entry.first;
            if (key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == '/')
                return true;
        }
        return false;
    });
    for (const auto& [key, frame] : frames) result[key] = frame;
    if (result.empty() && !had) return; // nothing to remove
    save(result, kind, root);
}

void moved(const std::map<std::string, std::string>& moves, AssetKind kind, const fs::path& root) {
    using namespace poster_frames_detail;
    if (moves.empty()) return;
    auto had = existing(kind, root);
    if (!had) return;
    FrameMap frames = *had;
    bool carried = false;
    for (const auto& [from, to] : moves) {
        auto it = entryFor(frames, from);
        if (it == frames.end()) continue;
        carried = true;
        std::string frame = it->second;
        frames.erase(it);
        frames.emplace(to, std::move(frame)); // an entry already at the new path stays
    }
    if (carried) save(frames, kind, root);
}

} // namespace morvu::Frames
