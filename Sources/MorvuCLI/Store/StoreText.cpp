#include "MorvuCLI/Store/StoreText.h"

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::StoreText {

namespace {

std::vector<std::string> shellWords(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool escaped = false;
    for (char c : command) {
        if (escaped) {
            word += c;
            escaped = false;
        } else if (c == '\'') {
            quoted = !quoted;
            word += c;
        } else if (quoted) {
            word += c;
        } else if (c == '\\') {
            escaped = true;
            word += c;
        } else if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::int64_t length(std::string_view text) { return static_cast<std::int64_t>(Unicode::graphemeCount(text)); }

} // namespace

std::vector<std::string> runnable(std::string_view command, std::string_view first, std::string_view then,
                                  std::int64_t width) {
    std::vector<std::string> parts;
    for (auto& word : shellWords(command)) {
        if (parts.empty() || word.starts_with("--"))
            parts.push_back(std::move(word));
        else
            parts.back() += " " + word;
    }
    if (parts.empty()) return {std::string(first)};

    std::vector<std::string> lines;
    std::string line = std::string(first) + parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::int64_t room = parts.size() - 1 == i ? 0 : 2; // for a later " \"
        if (length(line) + 1 + length(part) + room <= width) {
            line += " " + part;
        } else {
            line += " \\";
            lines.push_back(std::move(line));
            line = std::string(then) + part;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

} // namespace morvu::StoreText
