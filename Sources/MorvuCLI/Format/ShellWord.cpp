#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {

static bool isSafe(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
}

std::string shellWord(std::string_view given) {
    // A suggested command is printed for people to copy: a control character in it (line feed
    // and tab included) could restyle the terminal or break the line, so none is kept. Quoting
    // them with $'…' would keep the word exact, but POSIX sh (dash) doesn't read that form.
    const std::string word = Unicode::withoutControls(given);
    // A leading "=" is quoted: zsh expands "=name" to the path of a command.
    bool safe = !word.empty() && word.front() != '=';
    for (char c : word) safe = safe && isSafe(c);
    if (safe) return word;
    std::string out = "'";
    for (char c : word) {
        if (c == '\'') {
            out.append("'\\''");
        } else {
            out.push_back(c);
        }
    }
    out.push_back('\'');
    return out;
}

} // namespace morvu::Format
