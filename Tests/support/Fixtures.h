#pragma once
#include <filesystem>
#include <string>

namespace morvu::test {

// A temporary folder removed when the value goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder (making its parent folders) and gives its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// The whole content of a file.
std::string readFile(const std::filesystem::path& path);

// Makes writing to a pipe or socket whose reader is gone an error instead of a fatal signal in
// the test process. Started programs get the default action back before they run.
void ignoreBrokenPipes();

} // namespace morvu::test
