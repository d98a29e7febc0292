/*
 * Reads a file of age-rating answers from a path exactly as the user typed it. A leading tilde is
 * expanded from HOME or the password database, and the file is read with a size limit through
 * Files::readUserFile. The JSON is then decoded into answers, accepting either the saved
 * app-information shape or a bare object. Every failure reaches the caller as a CLIError that
 * begins with the typed path.
 */
#include "MorvuCLI/Listing/AgeRatingFile.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"

namespace morvu::AgeRatingFile {
namespace ageRatingFileDetail {

// The home folder of the account named, or of this process's user when `name` is empty.
std::optional<std::string> homeOf(const std::string& name) {
    // HOME is used only for this process's user, and only when it is set and non-empty. Otherwise
    // the password database is asked.
    if (name.empty())
        if (const char* home = std::getenv("HOME"); home && *home) return std::string(home);
    // sysconf gives -1 when no size is known, and then a 16384-byte buffer is used.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error = name.empty() ? ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)
                             : ::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    // An unknown account leaves `found` null, which gives nullopt just as a failed lookup does.
    if (error != 0 || !found || !found->pw_dir) return std::nullopt;
    return std::string(found->pw_dir);
}

// One entry of an answers object, decoded, or a DecodeError naming its question.
AgeRatingAnswer answer(const std::string& question, const Json& value) {
    // Numbers, null, arrays and objects are refused here, so that the error names the question
    // concerned.
    if (!value.is_boolean() && !value.is_string())
        throw DecodeError("the answer to " + question + " is neither text nor true or false");
    return AgeRatingAnswer::decode(value);
}

Answers answers(const Json& object) {
    if (!object.is_object()) throw DecodeError("it holds no object of answers by question name");
    Answers out;
    for (auto it = object.begin(); it != object.end(); ++it) out.emplace(it.key(), answer(it.key(), it.value()));
    return out;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; what follows is the reason.
std::string reason(const DecodeError& error) {
    std::string text = error.what();
    if (text.starts_with("[json.exception.")) {
        auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

CLIError refusal(std::string_view typed, const std::string& why) {
    return CLIError(CLIError::Kind::failed, std::string(typed) + ": " + why);
}

} // namespace ageRatingFileDetail

std::filesystem::path expanded(std::string_view typed) {
    // "~/x" looks up the home folder for an empty name and appends "/x". "~bob" alone gives bob's
    // home folder. An unknown account leaves the path as typed.
    if (!typed.starts_with('~')) return std::filesystem::path(typed);
    auto slash = typed.find('/');
    std::string name(typed.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
    auto home = ageRatingFileDetail::homeOf(name);
    if (!home) return std::filesystem::path(typed);
    std::string path = *home;
    if (slash != std::string_view::npos) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        path += typed.substr(slash);
    }
    return std::filesystem::path(path);
}

Answers decode(std::string_view bytes) {
    Json document;
    try {
        document = JsonText::parse(bytes);
    } catch (const DecodeError& e) {
        throw DecodeError("it isn't JSON (" + ageRatingFileDetail::reason(e) + ")");
    }
    // An "answers" member that is null counts as absent, so the whole document is then decoded as
    // answers.
    const Json* const saved = document.is_object() && document.contains("answers") ? &document.at("answers") : nullptr;
    if (saved && !saved->is_null()) {
        try {
            // For example, {"answers":"yes"} fails here because "answers" holds no object. It then
            // succeeds below as one question named "answers" with the text "yes".
            return ageRatingFileDetail::answers(*saved);
        } catch (const DecodeError& inner) {
            // Not the saved shape after all; the whole document may still be answers, as when a
            // question is named "answers". If it isn't, the error inside "answers" says more.
            try {
                return ageRatingFileDetail::answers(document);
            } catch (const DecodeError&) {
                // When "answers" was an object, its own error says more than the whole-document
                // one. Otherwise the whole document's error is rethrown.
                if (saved->is_object()) throw inner;
                throw;
            }
        }
    }
    return ageRatingFileDetail::answers(document);
}

Answers read(std::string_view typed) {
    using ageRatingFileDetail::refusal;
    std::string bytes;
    try {
        bytes = Files::readUserFile(expanded(typed), typed, maxBytes);
    } catch (const std::filesystem::filesystem_error& e) {
        // The message matches maxBytes, the limit passed to readUserFile.
        if (e.code() == std::errc::file_too_large)
            throw refusal(typed, "over 1 MB, far more than a file of answers holds.");
        // Other errors use the system's wording, such as "No such file or directory."
        throw refusal(typed, e.code().message() + ".");
    }
    try {
        return decode(bytes);
    } catch (const DecodeError& e) {
        throw refusal(typed, std::string(e.what()) + ".");
    }
}

} // namespace morvu::AgeRatingFile
