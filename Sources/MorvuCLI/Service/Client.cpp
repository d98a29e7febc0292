/*
 * Builds and sends every request to the service and turns each answer into a status and body.
 * `address` joins the base address and a path, percent-encoding each path piece and refusing "."
 * and ".." pieces, then adds the query. `send` adds the fixed headers, the bearer token and any
 * body, and runs the exchange under the spinner. It turns failed connections into CLIErrors and
 * passes any announced newer version to UpdateNotice. `checked` and `decoded` then keep only 2xx
 * answers.
 */
#include "MorvuCLI/Service/Client.h"

#include <stdexcept>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/UpdateNotice.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu {
namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only meaningful after isHex accepted `c`; any other character falls into the upper-case branch.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Characters a path segment holds as they are; "%" only as the start of an escape.
bool isPathCharacter(char c) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return alnum || std::string_view("-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

// Only "%" followed by two hex digits is decoded, so "a%2Fb" gives "a/b", while "%zz" and a
// trailing "%4" are kept as written.
std::string decodedSegment(std::string_view segment) {
    std::string out;
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] == '%' && i + 2 < segment.size() && isHex(segment[i + 1]) && isHex(segment[i + 2])) {
            out += static_cast<char>(hexValue(segment[i + 1]) * 16 + hexValue(segment[i + 2]));
            i += 2;
        } else {
            out += segment[i];
        }
    }
    return out;
}

CLIError notAName(std::string_view segment) {
    return CLIError(CLIError::Kind::failed,
                    "\"" + std::string(segment) + "\" can't be part of a request to morvu: it would name another address.");
}

// A path segment with every character a path can't hold percent-encoded; escapes already
// made are kept.
std::string encodedSegment(std::string_view segment) {
    std::string decoded = decodedSegment(segment);
    // The check runs on the decoded text, so "%2e%2E" is refused just as ".." is.
    if (decoded == "." || decoded == "..") throw notAName(segment);
    std::string out;
    for (size_t i = 0; i < segment.size(); ++i) {
        char c = segment[i];
        // Escapes already in the text are copied as they are, so "%20" stays "%20" and is not
        // escaped a second time.
        bool escape = c == '%' && i + 2 < segment.size() && isHex(segment[i + 1]) && isHex(segment[i + 2]);
        if (escape || isPathCharacter(c))
            out += c;
        else
            out += Http::escape(std::string_view(&segment[i], 1));
    }
    return out;
}

std::string userAgent() {
    // Each space in the client's name becomes "/", so "a b" is sent as "a/b".
    std::string agent(CLI::client);
    for (auto& c : agent)
        if (c == ' ') c = '/';
    return agent;
}

} // namespace

std::string Client::segment(std::string_view value) {
    // The whole value is escaped, "/" and "%" included, so a value always stays one segment; the
    // checks apply to the raw value.
    if (value.empty() || value == "." || value == "..") throw notAName(value);
    return Http::escape(value);
}

std::string Client::address(std::string_view path, const Query& query) const {
    std::string url = baseURL;
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (!path.starts_with('/')) url += '/';
    size_t start = 0;
    // With `<=`, an empty path or a trailing "/" still yields a final empty piece. Worked case:
    // path "/a/b" gives the pieces "", "a" and "b", so "/a/b" is appended.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view piece = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        url += encodedSegment(piece);
        if (slash == std::string_view::npos) break;
        url += '/';
        start = slash + 1;
    }
    if (!query.empty()) {
        url += '?';
        for (size_t i = 0; i < query.size(); ++i) {
            if (i > 0) url += '&';
            // Names and values are both escaped; an item without a value is written as its name
            // alone.
            url += Http::escape(query[i].name);
            if (query[i].value) {
                url += '=';
                url += Http::escape(*query[i].value);
            }
        }
    }
    return url;
}

Exchange Client::send(std::string_view method, std::string_view path, const Query& query,
                      const std::optional<std::string>& raw, std::string_view contentType) const {
    Http::Request request;
    request.method = std::string(method);
    request.url = address(path, query);
    request.timeout = timeout;
    request.maxBody = maxAnswer;
    request.headers = {
        {"Accept", "application/json"},
        {"User-Agent", userAgent()},
        {"App-Version", std::string(CLI::version)},
    };
    if (token) request.headers.push_back({"Authorization", "Bearer " + *token});
    if (raw) {
        request.headers.push_back({"Content-Type", std::string(contentType)});
        request.body = *raw;
    }

    Http::Answer answer;
    try {
        // TransportError and invalid_argument become the two CLIError kinds below; any other
        // exception passes through unchanged.
        answer = Spinner::during([&] { return Http::send(request); });
    } catch (const Http::TransportError& failure) {
        throw CLIError(CLIError::Kind::unavailable, std::string("Couldn't reach morvu: ") + failure.what());
    } catch (const std::invalid_argument& refused) {
        throw CLIError(CLIError::Kind::failed, refused.what());
    }
    // Status 0 means no HTTP answer, so there are no headers to read.
    if (answer.status != 0) {
        // Refusals included: a 426 names the newer version from this very answer.
        if (auto version = answer.header("App-Update-Available")) UpdateNotice::hear(*version);
    }
    return Exchange{answer.status, std::move(answer.body)};
}

Exchange Client::send(std::string_view method, std::string_view path, const Query& query,
                      const std::optional<Body>& body) const {
    // With no body, no Content-Type header is sent and the raw overload sees `nullopt`.
    if (!body) return send(method, path, query, std::nullopt, "");
    return send(method, path, query, encode(*body), "application/json");
}

void Client::post(std::string_view path) const { checked(send("POST", path)); }

std::string Client::checked(Exchange exchange) {
    // Anything outside 200–299 becomes the refusal for that status.
    if (exchange.status < 200 || exchange.status > 299) throw error(exchange.status, exchange.body);
    return std::move(exchange.body);
}

std::string Client::encode(const Body& body) { return JsonText::body(body); }

CLIError Client::unexpected() {
    return CLIError(CLIError::Kind::unavailable,
                    "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.");
}

} // namespace morvu
