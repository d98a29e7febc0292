#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {

static bool isSafe(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
}

// Three octal digits always: a shorter escape would take a digit that follows it.
static void appendOctal(std::string& out, unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

// Whether the text holds U+2028 or U+2029 (LINE and PARAGRAPH SEPARATOR): no control
// characters, but line breaks all the same.
static bool hasSeparator(std::string_view text) {
    return text.find("\xE2\x80\xA8") != std::string_view::npos || text.find("\xE2\x80\xA9") != std::string_view::npos;
}

// The word in $'…', where the shell turns escapes back into the characters: the same set of
// control characters the filter leaves out (C0, DEL and C1) is written as escapes, and so are
// the line and paragraph separators, so the line stays one clean line on a terminal. A single
// quote is written in octal too, so that the word holds no quote but its two ends and splits at
// spaces like any single-quoted word.
static std::string withEscapes(std::string_view word) {
    std::string out = "$'";
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        const bool c1 = c == 0xc2 && i + 1 < word.size() && static_cast<unsigned char>(word[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(word[i + 1]) <= 0x9f;
        const std::string_view three = word.substr(i, 3);
        const bool separator = three == "\xE2\x80\xA8" || three == "\xE2\x80\xA9";
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\0') {
            // kept as it stands: no escape brings a NUL back, and the line holding it is left out
            out += '\0';
        } else if (c == '\'' || c < 0x20 || c == 0x7f) {
            appendOctal(out, c);
        } else if (c1) {
            appendOctal(out, c);
            appendOctal(out, static_cast<unsigned char>(word[++i]));
        } else if (separator) {
            for (int k = 0; k < 3; ++k) appendOctal(out, static_cast<unsigned char>(word[i + k]));
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '\'';
    return out;
}

std::string shellWord(std::string_view word) {
    // POSIX sh (dash) doesn't read $'…', so only a word that can't be written without its
    // control characters takes that form; bash, zsh and ksh read it.
    if (Unicode::hasControls(word) || hasSeparator(word)) return withEscapes(word);
    // A leading "=" is quoted: zsh expands "=name" to the path of a command.
    bool safe = !word.empty() && word.front() != '=';
    for (char c : word) safe = safe && isSafe(c);
    if (safe) return std::string(word);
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
