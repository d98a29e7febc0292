/*
 * File-system and process fixtures for tests: a temporary folder removed when the value goes away;
 * helpers that read files, list folders sorted and give permission bits; an md5sum oracle run
 * through Program; and ignoring SIGPIPE.
 */
#include "support/Fixtures.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "MorvuCLI/Core/Program.h"

namespace morvu::test {

TempDir::TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer is handed over and
    // afterwards holds the created name.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvu-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // canonical resolves any symbolic links in the temporary path, so paths built below it carry
    // none.
    path_ = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& content) const {
    auto target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << content;
    return target;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string md5sum(const std::filesystem::path& file) {
    auto out = Program::output("md5sum", {file.string()});
    EXPECT_TRUE(out.has_value()) << "md5sum " << file;
    // md5sum prints the 32 hex digits before the file name; only the digits are kept.
    return out ? out->substr(0, 32) : std::string();
}

std::vector<std::string> entryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> pathsBelow(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

unsigned fileMode(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        throw std::filesystem::filesystem_error("lstat", path, std::error_code(errno, std::generic_category()));
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type: a 0644
    // regular file gives 0644.
    return info.st_mode & 07777;
}

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

} // namespace morvu::test
