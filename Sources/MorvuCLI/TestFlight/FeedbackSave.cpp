#include "MorvuCLI/TestFlight/FeedbackSave.h"

#include <filesystem>
#include <stdexcept>

#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/TestFlight/CrashLog.h"

namespace morvu::Feedback {
namespace feedbackSaveDetail {

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Letters, digits, "_" and "-" as they are, every other byte as %XX; `dash` says whether a "-"
// stays. A "." stays only between other characters and never after another ".", so that no name
// is hidden, and none holds ".." (also not where the ID meets ".txt").
std::string escaped(std::string_view text, bool dash) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool innerDot = c == '.' && i > 0 && i + 1 < text.size() && text[i - 1] != '.';
        const bool kept = isAlnum(c) || c == '_' || innerDot || (c == '-' && dash);
        if (kept) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

// The folder joined with a name that fileStem made; a name that is still not a safe segment
// (only an impossible one) ends the save rather than becoming a path.
std::filesystem::path inside(const std::filesystem::path& folder, const std::string& name) {
    auto path = Files::join(folder, {name});
    if (!path) throw std::logic_error("feedback file name is not a single safe segment: " + name);
    return *path;
}

} // namespace feedbackSaveDetail

std::string fileStem(std::string_view kind, std::string_view feedbackId) {
    using feedbackSaveDetail::escaped;
    return escaped(kind, false) + "-" + escaped(feedbackId, true);
}

std::string screenshotExtension(std::string_view url) {
    std::string_view path = url;
    if (auto scheme = path.find("://"); scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        auto slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    if (auto end = path.find_first_of("?#"); end != std::string_view::npos) path = path.substr(0, end);
    const auto lastSlash = path.rfind('/');
    const std::string_view name = lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return "png";
    const std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > 10) return "png";
    for (char c : extension)
        if (!feedbackSaveDetail::isAlnum(c)) return "png";
    return std::string(extension);
}

std::string note(const TesterFeedback& item, Clock::Moment now) {
    std::string text = item.kind + " " + Format::moment(item.createdAt, now) + "\n";
    if (item.build) text += "Build " + Format::version(item.build->platform, item.build->version, item.build->number) + "\n";
    if (item.email) text += "From " + *item.email + "\n";
    if (item.comment) text += "\n" + *item.comment + "\n";
    return text;
}

void saveAll(const std::vector<TesterFeedback>& feedback, const std::string& folder, std::int64_t appId,
             const Client& client, const Output& output) {
    using feedbackSaveDetail::inside;
    const std::filesystem::path root(folder);
    std::filesystem::create_directories(root);
    const auto now = Clock::now();
    for (const auto& item : feedback) {
        const std::string stem = fileStem(item.kind, item.feedbackId);
        // Every write stays inside the folder: a link planted there that leads elsewhere is
        // refused, not followed.
        Files::writeInRepository(root, inside(root, stem + ".txt"), note(item, now));
        for (std::size_t n = 0; n < item.screenshots.size(); ++n) {
            const auto& screenshot = item.screenshots[n];
            const std::string bytes = screenshot.download();
            const std::string name = stem + "-" + std::to_string(n + 1) + "." + screenshotExtension(screenshot.url);
            Files::writeInRepository(root, inside(root, name), bytes);
        }
        if (item.isCrash()) {
            const auto log = crashLogAnswer(client, appId, item.feedbackId);
            if (log.value.text) Files::writeInRepository(root, inside(root, stem + ".crash"), *log.value.text);
        }
    }
    output.say("\u2713 " + Format::count(static_cast<std::int64_t>(feedback.size()), "item", "items") + " saved to " +
               folder + ".");
}

} // namespace morvu::Feedback
