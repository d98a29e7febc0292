#include "MorvuCLI/Apps/BundleDiscovery.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Files.h"

namespace morvu::Project {

namespace fs = std::filesystem;

namespace {

constexpr int walkDepth = 3;

// Far above the largest project files Xcode writes (a few MiB for very large apps).
constexpr std::size_t largestProjectFile = std::size_t{32} << 20;

// Exactly one blank on each side of "=", an optional quote around the value; the lazy run
// stops before a closing quote so the value comes out without it.
constexpr std::string_view settingPattern = R"re(PRODUCT_BUNDLE_IDENTIFIER = "?([^";\n]+?)"?;)re";

struct Pattern {
    pcre2_code* code = nullptr;
    Pattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(settingPattern.data()), settingPattern.size(),
                             PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
        // Project files can run to megabytes; JIT keeps the scan linear and fast. Without
        // JIT support the interpreter gives the same matches.
        if (code) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    }
    ~Pattern() { pcre2_code_free(code); }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
};

const Pattern& pattern() {
    static const Pattern compiled;
    return compiled;
}

bool skippedName(const std::string& name) {
    return std::find(skipped.begin(), skipped.end(), name) != skipped.end();
}

void projectFiles(const fs::path& folder, int depth, std::vector<fs::path>& out) {
    if (depth < 0) return;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return;
    for (fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return;
        std::error_code kindError;
        // The entry itself, not what a link points at: linked folders are never walked into.
        auto status = entries->symlink_status(kindError);
        if (kindError || !fs::is_directory(status)) continue;
        const fs::path& path = entries->path();
        std::string name = path.filename().string();
        if (skippedName(name)) continue;
        if (path.extension() == ".xcodeproj") {
            out.push_back(path / "project.pbxproj");
            continue;
        }
        projectFiles(path, depth - 1, out);
    }
}

} // namespace

std::set<std::string> bundleIDsInProject(std::string_view text) {
    std::set<std::string> out;
    const Pattern& compiled = pattern();
    if (!compiled.code) return out;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(compiled.code, nullptr), &pcre2_match_data_free);
    if (!match) return out;
    auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    PCRE2_SIZE start = 0;
    uint32_t options = 0;
    while (start <= text.size()) {
        int rc = pcre2_match(compiled.code, subject, text.size(), start, options, match.get(), nullptr);
        // No further match, or text that is not valid UTF-8 (checked once, on the first call).
        if (rc < 0) break;
        options = PCRE2_NO_UTF_CHECK;
        PCRE2_SIZE* at = pcre2_get_ovector_pointer(match.get());
        std::string_view value = text.substr(at[2], at[3] - at[2]);
        if (value.find('$') == std::string_view::npos) out.emplace(value);
        start = at[1]; // every match consumes at least the setting's name
    }
    return out;
}

std::set<std::string> bundleIDs(const fs::path& folder) {
    std::vector<fs::path> files;
    projectFiles(folder, walkDepth, files);
    std::set<std::string> out;
    for (const auto& file : files) {
        std::string text;
        try {
            // Regular files only, so a FIFO or a link to a device can't hang the walk.
            text = Files::read(file, largestProjectFile);
        } catch (const fs::filesystem_error&) {
            continue;
        }
        out.merge(bundleIDsInProject(text));
    }
    return out;
}

} // namespace morvu::Project
