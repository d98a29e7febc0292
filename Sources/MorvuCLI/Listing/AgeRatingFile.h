#pragma once
// A file of age-rating answers by question name, as the age-rating `set` command takes it: either
// the app information's JSON answer, whose "answers" member holds them, or a bare object of
// question name to answer. Each answer is a string or a Boolean and is kept as it is.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "MorvuCLI/Listing/AppInfo.h"

namespace morvu::AgeRatingFile {

using Answers = std::map<std::string, AgeRatingAnswer>;

// Far above any questionnaire's answers; a larger file is not one.
inline constexpr std::size_t maxBytes = 1024 * 1024;

// A path as typed: "~" alone or before "/" stands for the home folder (HOME, else the account's),
// "~name" for that user's; any other path is returned as it is.
std::filesystem::path expanded(std::string_view typed);

// The answers in a file's bytes: its "answers" object when that decodes, else the whole document
// as answers. Throws DecodeError saying what is wrong (not JSON, no object, which answer).
Answers decode(std::string_view bytes);

// Reads the file at the typed path (after `expanded`) and decodes it. Only a regular file of at
// most maxBytes is read; a folder, a device or a pipe is refused without reading it, with
// Files::notRegularFile. Throws CLIError (failed) whose message starts with the path as typed.
Answers read(std::string_view typed);

} // namespace morvu::AgeRatingFile
