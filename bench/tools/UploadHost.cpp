// A local stand-in for Apple's upload host in the upload benchmark: takes PUTs of any size on
// 127.0.0.1 and throws the bytes away, counting them, so the time measured is the sender's. Both
// peers (morvu's part uploader and one curl -T) send to the same host.
//
//   morvu_upload_host            prints the port it listens on (one line), then serves until killed
//
// GET /received answers the bytes taken so far by complete PUTs, so a run can check that every byte
// arrived. A request without a Content-Length (chunked bodies included) is refused and its
// connection closed.
//
// Plain sockets, one thread a connection and a 1 MiB receive buffer: a general HTTP library
// reading a body a few KiB at a time was the slowest party of the run and hid the senders'
// difference.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::atomic<std::uint64_t> received{0};

constexpr std::size_t bufferSize = std::size_t{1} << 20;
constexpr std::size_t largestHead = 64 * 1024;

bool sendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

struct Head {
    std::string method, target;
    std::int64_t length = -1; // no Content-Length
    bool chunked = false, continues = false, closes = false;
};

Head parsed(std::string_view head) {
    Head result;
    std::size_t end = head.find("\r\n");
    std::string_view line = head.substr(0, end);
    std::size_t space = line.find(' ');
    result.method = std::string(line.substr(0, space));
    if (space != std::string_view::npos) {
        std::string_view rest = line.substr(space + 1);
        result.target = std::string(rest.substr(0, rest.find(' ')));
    }
    while (end != std::string_view::npos) {
        std::size_t start = end + 2;
        end = head.find("\r\n", start);
        line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = trimmed(line.substr(0, colon)), value = trimmed(line.substr(colon + 1));
        if (sameLetters(name, "content-length")) {
            std::int64_t length = 0;
            auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            result.length = error == std::errc() && at == value.data() + value.size() && length >= 0 ? length : -2;
        } else if (sameLetters(name, "transfer-encoding")) {
            result.chunked = true;
        } else if (sameLetters(name, "expect")) {
            result.continues = sameLetters(value, "100-continue");
        } else if (sameLetters(name, "connection")) {
            result.closes = sameLetters(value, "close");
        }
    }
    return result;
}

std::string answer(int status, std::string_view reason, std::string_view body = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// The requests of one connection, one after another, until the peer closes it.
void serve(int fd) {
    std::vector<char> buffer(bufferSize);
    std::size_t have = 0;
    auto fill = [&]() -> bool {
        for (;;) {
            ssize_t got = ::recv(fd, buffer.data() + have, buffer.size() - have, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            have += static_cast<std::size_t>(got);
            return true;
        }
    };
    for (;;) {
        std::size_t headEnd;
        for (;;) {
            std::string_view seen(buffer.data(), have);
            headEnd = seen.find("\r\n\r\n");
            if (headEnd != std::string_view::npos) break;
            if (have >= largestHead) {
                sendAll(fd, answer(431, "Request Header Fields Too Large"));
                return;
            }
            if (!fill()) return;
        }
        Head head = parsed(std::string_view(buffer.data(), headEnd));
        std::size_t bodyStart = headEnd + 4;

        bool put = head.method == "PUT";
        if (head.chunked || (put && head.length < 0) || head.length == -2) {
            sendAll(fd, answer(411, "Length Required"));
            return;
        }
        if (head.continues && !sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;

        // The body: whatever came with the head, then straight into the buffer and away.
        auto left = static_cast<std::uint64_t>(std::max<std::int64_t>(head.length, 0));
        std::size_t inBuffer = static_cast<std::size_t>(std::min<std::uint64_t>(left, have - bodyStart));
        left -= inBuffer;
        std::size_t rest = bodyStart + inBuffer;
        std::memmove(buffer.data(), buffer.data() + rest, have - rest);
        have -= rest;
        while (left > 0) {
            if (!fill()) return; // the body stopped short: nothing counted
            std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(left, have));
            left -= taken;
            std::memmove(buffer.data(), buffer.data() + taken, have - taken);
            have -= taken;
        }

        std::string reply;
        if (put) {
            received += static_cast<std::uint64_t>(head.length);
            reply = answer(200, "OK");
        } else if (head.method == "GET" && head.target == "/received") {
            reply = answer(200, "OK", std::to_string(received.load()) + "\n");
        } else {
            reply = answer(405, "Method Not Allowed");
        }
        if (!sendAll(fd, reply) || head.closes) return;
    }
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::fprintf(stderr, "morvu_upload_host: can't listen on 127.0.0.1: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            std::fprintf(stderr, "morvu_upload_host: %s\n", std::strerror(errno));
            return 1;
        }
        std::thread([connection] {
            serve(connection);
            ::close(connection);
        }).detach();
    }
}
