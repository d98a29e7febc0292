/*
 * Gathers the tool's view of its surroundings: the service address from the environment, the
 * computer's name, comma lists, and thin wrappers over Program for running other programs. machine
 * reads /etc/machine-info through prettyHostname and unquoted, and falls back to gethostname.
 */
#include "MorvuCLI/Core/CLI.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "MorvuCLI/Core/Address.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::CLI {
namespace {

// The value of a machine-info assignment, with shell-style quoting undone.
std::string unquoted(std::string_view value) {
    // Follows shell quoting. Inside single quotes everything is literal until the closing quote;
    // elsewhere a backslash keeps the next character as it is, and quote marks themselves are
    // dropped. So "Lab \"A\"" gives Lab "A", and 'a\b' keeps its backslash.
    std::string text;
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (quote == '\'') {
            if (c == '\'') quote = 0;
            else text += c;
        } else if (c == '\\' && i + 1 < value.size()) {
            text += value[++i];
        } else if (quote == '"') {
            if (c == '"') quote = 0;
            else text += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

std::string baseURL() {
    if (const char* value = std::getenv("MORVU_API_URL"); value && Address::isBase(value)) return value;
    return MORVU_API_URL_DEFAULT;
}

std::optional<std::string> prettyHostname(std::string_view machineInfo) {
    std::optional<std::string> found;
    std::size_t start = 0;
    // The `<=` lets a last line without a line feed, and an empty text, be read once.
    while (start <= machineInfo.size()) {
        std::size_t end = machineInfo.find('\n', start);
        if (end == std::string_view::npos) end = machineInfo.size();
        std::string_view line = machineInfo.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        constexpr std::string_view key = "PRETTY_HOSTNAME=";
        if (line.substr(0, key.size()) != key) continue;
        // A later assignment wins, as when the file is read by a shell.
        found = unquoted(line.substr(key.size()));
    }
    // An empty value counts as no name, so machine falls back to the host name.
    if (found && found->empty()) return std::nullopt;
    return found;
}

std::string machine() {
    std::ifstream file("/etc/machine-info");
    if (file) {
        std::stringstream content;
        content << file.rdbuf();
        if (auto pretty = prettyHostname(content.str())) return *pretty;
    }
    char name[HOST_NAME_MAX + 1] = {};
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even if cut short. A failure gives an empty name.
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::vector<std::string> listed(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For example, " a, ,b," gives "a" and "b": the blank piece and the empty one after the last
    // comma are dropped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view piece = Unicode::trimmed(text.substr(start, comma - start), Unicode::isBlank);
        if (!piece.empty()) pieces.emplace_back(piece);
        start = comma + 1;
    }
    return pieces;
}

// These only pass through to Program, so exit status, output capture and input handling are all
// Program's.
std::optional<std::string> output(const std::string& program, const std::vector<std::string>& arguments) {
    return Program::output(program, arguments);
}

Program::Finished run(const std::string& program, const std::vector<std::string>& arguments, std::string_view input) {
    return Program::run(program, arguments, input);
}

Program::Finished run(const std::string& program, const std::vector<std::string>& arguments) {
    return Program::run(program, arguments);
}

} // namespace morvu::CLI
