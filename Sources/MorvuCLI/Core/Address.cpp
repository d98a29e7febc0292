/*
 * Checks addresses before any request goes out. isReachable rejects forbidden characters, takes
 * the scheme, cuts the authority at the first "/", "?" or "#", splits off a port, and checks the
 * host with the detail helpers. isBase narrows the characters further, and isLoopback decides when
 * plain http is allowed.
 */
#include "MorvuCLI/Core/Address.h"

#include <algorithm>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Address {
namespace detail {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c); }

// A dotted quad of decimal numbers 0 to 255; `first` gets the first of them.
bool isIPv4(std::string_view host, int& first) {
    int parts = 0;
    while (true) {
        std::size_t length = 0;
        int value = 0;
        while (length < host.size() && length < 3 && isDigit(host[length])) value = value * 10 + (host[length++] - '0');
        if (length == 0 || value > 255) return false;
        if (parts == 0) first = value;
        ++parts;
        host.remove_prefix(length);
        if (host.empty()) return parts == 4;
        if (host.front() != '.' || parts == 4) return false;
        host.remove_prefix(1);
    }
}

bool isHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return isLetterOrDigit(c) || c == '-' || c == '.' || c == '_'; });
}

bool isIPv6Literal(std::string_view host) {
    // A bracketed literal needs something inside, so "[]" and "[:]" are too short. The inside is
    // checked only for hex digits, colons and dots.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    std::string_view inside = host.substr(1, host.size() - 2);
    return std::all_of(inside.begin(), inside.end(), [](char c) {
        char lower = Unicode::asciiLower(c);
        return isDigit(c) || (lower >= 'a' && lower <= 'f') || c == ':' || c == '.';
    });
}

bool isPort(std::string_view port) {
    // The five-digit limit keeps the sum small, and the range check then refuses "65536" and
    // above. "0" passes.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) return false;
    long number = 0;
    for (char c : port) number = number * 10 + (c - '0');
    return number <= 65535;
}

} // namespace detail

bool isLoopback(std::string_view host) {
    int first = 0;
    if (detail::isIPv4(host, first)) return first == 127;
    return Unicode::equalsCaseless(host, "localhost") || host == "[::1]";
}

bool isReachable(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    if (Unicode::hasControls(url)) return false; // C1 controls too

    bool secure = Unicode::startsWithCaseless(url, "https://");
    if (!secure && !Unicode::startsWithCaseless(url, "http://")) return false;
    // The scheme was matched caselessly but has a fixed length, so the rest begins after 8 or 7
    // characters.
    std::string_view rest = url.substr(secure ? 8 : 7);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;

    std::string_view host = authority;
    // A colon starts a port only when no "]" follows it. In "[::1]:8080" the port is "8080", but
    // in "[::1]" alone the last colon is inside the brackets and the whole text stays the host.
    if (auto colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!detail::isPort(authority.substr(colon + 1))) return false;
        host = authority.substr(0, colon);
    }
    if (!detail::isHostName(host) && !detail::isIPv6Literal(host)) return false;
    return secure || isLoopback(host);
}

bool isBase(std::string_view url) {
    bool plain = std::all_of(url.begin(), url.end(), [](char c) {
        return detail::isLetterOrDigit(c) || std::string_view("-._~/:%[]").find(c) != std::string_view::npos;
    });
    return plain && isReachable(url);
}

} // namespace morvu::Address
