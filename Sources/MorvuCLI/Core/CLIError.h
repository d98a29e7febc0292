#pragma once
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvu {

// The one failure the tool reports itself. The exit code tells scripts what happened; the
// description is a full sentence saying what to do next.
class CLIError : public std::exception {
public:
    enum class Kind : int {
        failed = 1,
        usage,
        signedOut,
        notAllowed,
        denied,
        unconfirmed,
        notFound,
        quota,
        unavailable,
        pending,
        outdated,
    };

    static constexpr std::array<Kind, 11> allKinds{
        Kind::failed, Kind::usage, Kind::signedOut, Kind::notAllowed, Kind::denied, Kind::unconfirmed,
        Kind::notFound, Kind::quota, Kind::unavailable, Kind::pending, Kind::outdated};

    CLIError(Kind kind, std::string description) : kind_(kind), description_(std::move(description)) {}

    Kind kind() const { return kind_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }
    int exitCode() const { return static_cast<int>(kind_); }

    // The kind for an exit code 1 to 11, nothing for any other value.
    static std::optional<Kind> kindFrom(int rawValue);
    // The help word of a kind, as the exit-code line shows it.
    static const char* helpWord(Kind kind);
    // "Exit codes: 1 failed, 2 used wrongly, …, 11 morvu needs updating."
    static const std::string& help();
    // "Not signed in. Run morvu login."
    static const CLIError& signedOut();
    // The refusal to write over files that exist.
    static CLIError notWritten(const std::string& what, const std::vector<std::string>& paths);

private:
    Kind kind_;
    std::string description_;
};

} // namespace morvu
