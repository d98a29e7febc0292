#pragma once
#include <filesystem>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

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

// Sets an environment variable for one test (or unsets it, given nothing) and puts the old
// value back when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Changes the value within the scope; the old one still comes back at its end.
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Sets the process's file-creation mask for one scope and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

// The names in a folder, sorted.
std::vector<std::string> entryNames(const std::filesystem::path& folder);

// Every path below the folder (folders too, hidden ones too), relative to it, sorted.
std::vector<std::string> pathsBelow(const std::filesystem::path& folder);

// The permission bits of what stands at the path (a link's own, not its target's).
unsigned fileMode(const std::filesystem::path& path);

// The whole content of a file.
std::string readFile(const std::filesystem::path& path);

// md5sum's digest of a file: the oracle for the tool's own MD5. Fails the test, and gives "", when
// md5sum can't read it.
std::string md5sum(const std::filesystem::path& file);

// Makes writing to a pipe or socket whose reader is gone an error instead of a fatal signal in
// the test process. Started programs get the default action back before they run.
void ignoreBrokenPipes();

} // namespace morvu::test
