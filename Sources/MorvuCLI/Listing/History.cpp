#include "MorvuCLI/Listing/History.h"

#include <charconv>
#include <cmath>

#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Metadata {

namespace history_detail {

// The lines of git's answer, without the empty ones.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty()) out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// Seconds since 1970 as git's "%ct" prints them; nothing for anything that isn't a number a
// moment can hold.
std::optional<Moment> moment(std::string_view seconds) {
    double value = 0;
    auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(value)) return std::nullopt;
    // Far beyond any commit, and well inside what the clock's count can hold.
    if (std::fabs(value) > 1e11) return std::nullopt;
    auto since = std::chrono::duration_cast<Moment::duration>(std::chrono::duration<double>(value));
    return Moment(since);
}

} // namespace history_detail

std::optional<std::string> git(const std::vector<std::string>& arguments, const std::filesystem::path& root) {
    // --no-optional-locks keeps status from refreshing the index; the fsmonitor setting keeps a
    // hook named in the repository's own configuration from running.
    std::vector<std::string> words{"-C",
                                   root.string(),
                                   "--no-optional-locks",
                                   "-c",
                                   "core.fsmonitor=false",
                                   "-c",
                                   "core.quotePath=false"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    auto bytes = Program::output("git", words);
    if (!bytes) return std::nullopt;
    if (Unicode::isValidUtf8(*bytes)) return bytes;
    return Icu::utf8(Icu::ustring(*bytes));
}

std::optional<std::map<std::string, Moment>> lastChanged(const std::vector<std::string>& under,
                                                         const std::filesystem::path& root, Moment now) {
    using history_detail::lines;
    std::vector<std::string> log{"log", "--format=@%ct", "--name-only", "--"};
    log.insert(log.end(), under.begin(), under.end());
    auto history = git(log, root);
    if (!history) return std::nullopt;

    // Newest commit first: a path keeps the first moment it is met with.
    std::map<std::string, Moment> out;
    std::optional<Moment> current;
    for (auto line : lines(*history)) {
        if (line.front() == '@') {
            current = history_detail::moment(line.substr(1));
        } else if (current) {
            out.emplace(std::string(line), *current);
        }
    }

    std::vector<std::string> status{"status", "--porcelain", "-uall", "--"};
    status.insert(status.end(), under.begin(), under.end());
    auto changes = git(status, root);
    if (!changes) return out;
    // Two status letters, a blank, then the path (for a rename "old -> new", kept whole).
    for (auto line : lines(*changes)) {
        if (line.size() < 4) continue;
        out.insert_or_assign(std::string(line.substr(3)), now);
    }
    return out;
}

} // namespace morvu::Metadata
