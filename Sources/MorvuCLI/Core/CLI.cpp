#include "MorvuCLI/Core/CLI.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::CLI {
namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A dotted quad of decimal numbers 0 to 255.
bool isIPv4(std::string_view host, int* first = nullptr) {
    int parts = 0;
    while (true) {
        std::size_t length = 0;
        int value = 0;
        while (length < host.size() && isDigit(host[length]) && length < 3) value = value * 10 + (host[length++] - '0');
        if (length == 0 || value > 255) return false;
        if (parts == 0 && first) *first = value;
        ++parts;
        host.remove_prefix(length);
        if (host.empty()) return parts == 4;
        if (host.front() != '.' || parts == 4) return false;
        host.remove_prefix(1);
    }
}

bool isHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' || c == '.' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

bool isIPv6Literal(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
        bool allowed = isDigit(c) || (lowered(c) >= 'a' && lowered(c) <= 'f') || c == ':' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

bool isLoopback(std::string_view host) {
    int first = 0;
    if (isIPv4(host, &first)) return first == 127;
    return equalsIgnoringCase(host, "localhost") || host == "[::1]";
}

// Whether the value may serve as the service's address. A token goes with every request, so it
// travels only over https, or in the clear to this machine.
bool isAcceptedBase(std::string_view value) {
    for (unsigned char c : value)
        if (c <= 0x20 || c >= 0x7f || c == '\\') return false;
    std::size_t schemeEnd = value.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string_view scheme = value.substr(0, schemeEnd);
    bool secure = equalsIgnoringCase(scheme, "https");
    if (!secure && !equalsIgnoringCase(scheme, "http")) return false;

    std::string_view rest = value.substr(schemeEnd + 3);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Paths are added to the base, so it takes no query or fragment.
    if (path.find_first_of("?#") != std::string_view::npos) return false;
    // No user information: "http://127.0.0.1@elsewhere" must not pass for this machine.
    if (authority.find('@') != std::string_view::npos) return false;

    std::string_view host = authority;
    std::size_t portStart = authority.rfind(':');
    if (portStart != std::string_view::npos && authority.find(']', portStart) == std::string_view::npos) {
        std::string_view port = authority.substr(portStart + 1);
        host = authority.substr(0, portStart);
        if (port.empty() || port.size() > 5) return false;
        long number = 0;
        for (char c : port) {
            if (!isDigit(c)) return false;
            number = number * 10 + (c - '0');
        }
        if (number > 65535) return false;
    }
    if (!isHostName(host) && !isIPv6Literal(host)) return false;
    return secure || isLoopback(host);
}

// The value of a machine-info assignment, with shell-style quoting undone.
std::string unquoted(std::string_view value) {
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
    if (const char* value = std::getenv("MORVU_API_URL"); value && isAcceptedBase(value)) return value;
    return MORVU_API_URL_DEFAULT;
}

std::optional<std::string> prettyHostname(std::string_view machineInfo) {
    std::optional<std::string> found;
    std::size_t start = 0;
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
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::vector<std::string> listed(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view piece = Unicode::trimmed(text.substr(start, comma - start), Unicode::isBlank);
        if (!piece.empty()) pieces.emplace_back(piece);
        start = comma + 1;
    }
    return pieces;
}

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
