#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Core/Address.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>

namespace morvu::Http {
namespace {

// The process-wide share handle: connections, DNS answers and TLS sessions are reused across
// requests, including requests running at the same time on several threads.
class Shared {
public:
    Shared() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share_ = curl_share_init();
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Shared::lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        // Connections themselves are not shared: this libcurl's shared connection cache is not
        // safe for transfers running at once on several threads, as part uploads do. TLS
        // sessions are, so a new connection resumes the session instead of a full handshake.
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    CURLSH* handle() const { return share_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<Shared*>(self)->locks_.at(static_cast<size_t>(data)).lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Shared*>(self)->locks_.at(static_cast<size_t>(data)).unlock();
    }

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

// Made on first use and kept for the life of the process: transfers may still be running on
// other threads while static objects are destroyed at exit.
Shared& shared() {
    static Shared* instance = new Shared();
    return *instance;
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return std::all_of(text.begin(), text.end(), [](char c) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return alnum || extra.find(c) != std::string_view::npos;
    });
}

bool hasControls(std::string_view text) { return Unicode::hasControls(text, "\t"); }

using Unicode::equalsCaseless;

// A header line's value without HTTP's blanks (space and tab, never a Unicode space) before it,
// and without those or the line's CR LF after it: the two ends drop different bytes.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// All the header lines of one exchange (interim answers included) may hold this much together;
// libcurl limits only each line.
constexpr std::size_t maxHeaderBytes = std::size_t{256} << 10;

// What the callbacks share with `send`. The callbacks are called from libcurl's C code, so no
// exception may leave them: a failure is kept here, the callback returns libcurl's abort code,
// and `send` rethrows it once curl_easy_perform has returned.
struct Transfer {
    const Request* request = nullptr;
    Answer* answer = nullptr;
    CURL* easy = nullptr;
    std::size_t bodyBytes = 0;              // of the current answer, kept or streamed
    std::optional<bool> streaming;          // whether the current answer's body goes to `receive`
    std::size_t cap = 0;                    // the current answer's cap, once its first bytes came
    int fd = -1;
    std::uint64_t fileSent = 0;
    bool fileShort = false;
    std::size_t headerBytes = 0;
    bool tooLarge = false;
    std::exception_ptr failure;
};

size_t onBody(char* data, size_t size, size_t count, void* user) noexcept {
    auto* transfer = static_cast<Transfer*>(user);
    const Request& request = *transfer->request;
    size_t length = size * count;
    if (!transfer->streaming) {
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->streaming = request.receive && status >= 200 && status <= 299;
        // Only a streamed body may take a download's whole cap: any other body is held in memory
        // (a host's error page, a redirect), and no more of it than of an ordinary answer.
        transfer->cap = *transfer->streaming || !request.receive ? request.maxBody
                                                                 : std::min(request.maxBody, defaultMaxBody);
    }
    if (length > transfer->cap - transfer->bodyBytes) {
        transfer->tooLarge = true;
        return 0; // fewer bytes taken than given: libcurl stops the transfer
    }
    transfer->bodyBytes += length;
    try {
        if (*transfer->streaming) {
            transfer->request->receive(std::string_view(data, length));
        } else {
            transfer->answer->body.append(data, length);
        }
    } catch (...) {
        transfer->failure = std::current_exception();
        return 0;
    }
    return length;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) noexcept {
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    transfer->headerBytes += length;
    if (transfer->headerBytes > maxHeaderBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    std::string_view line(data, length);
    auto& headers = transfer->answer->headers;
    try {
        if (line.starts_with("HTTP/")) {
            headers.clear(); // a new header block (after 100 Continue, for one) replaces the last
            transfer->streaming.reset();
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            if (!headers.empty() && !trimmed(line).empty()) {
                headers.back().value += ' ';
                headers.back().value += trimmed(line);
            }
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            headers.push_back({std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1)))});
        }
    } catch (...) {
        transfer->failure = std::current_exception();
        return 0;
    }
    return length;
}

size_t onRead(char* buffer, size_t size, size_t count, void* user) noexcept {
    auto* transfer = static_cast<Transfer*>(user);
    const auto& range = *transfer->request->file;
    std::uint64_t left = range.length - transfer->fileSent;
    size_t want = static_cast<size_t>(std::min<std::uint64_t>(left, size * count));
    if (want == 0) return 0;
    ssize_t got = ::pread(transfer->fd, buffer, want, static_cast<off_t>(range.offset + transfer->fileSent));
    if (got <= 0) {
        transfer->fileShort = true;
        return CURL_READFUNC_ABORT;
    }
    transfer->fileSent += static_cast<std::uint64_t>(got);
    return static_cast<size_t>(got);
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) noexcept {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->request->stop.stop_requested()) return 1;
    try {
        if (transfer->request->sent && uploaded > 0) transfer->request->sent(static_cast<std::uint64_t>(uploaded));
    } catch (...) {
        transfer->failure = std::current_exception();
        return 1;
    }
    return 0;
}

// A byte count as people read a cap: "64 KiB", "8 MiB", or "999 bytes".
std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kib = 1024, mib = kib * kib;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string describe(CURLcode code) {
    std::string text = curl_easy_strerror(code);
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

void check(const Request& request) {
    if (hasControls(request.url) || request.url.find(' ') != std::string::npos)
        throw std::invalid_argument("An address can't hold blanks or control characters.");
    if (!Address::isReachable(request.url))
        throw std::invalid_argument("Only https addresses can be reached, or plain http on this machine.");
    if (!isToken(request.method)) throw std::invalid_argument("That isn't an HTTP method: " + request.method);
    for (const auto& header : request.headers) {
        if (!isToken(header.name) || hasControls(header.value))
            throw std::invalid_argument("A request header can't hold control characters: " + header.name);
    }
    if (request.body && request.file) throw std::invalid_argument("A request has one body, not two.");
}

} // namespace

std::optional<std::string> Answer::header(std::string_view name) const {
    for (const auto& h : headers)
        if (equalsCaseless(h.name, name)) return h.value;
    return std::nullopt;
}

std::string escape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0f];
        }
    }
    return out;
}

namespace {

// One answer, and where it sends the request on to when it is a redirect that may be followed.
struct Hop {
    Answer answer;
    std::optional<std::string> next;
};

bool isHttps(std::string_view url) {
    return url.size() > 8 && equalsCaseless(url.substr(0, 8), "https://");
}

// A download may be sent on to https, or from this machine to this machine (the tests' hosts):
// never from https down to plain http, never in the clear to another machine.
bool mayFollow(std::string_view from, std::string_view to) {
    if (!Address::isReachable(to) || hasControls(to) || to.find(' ') != std::string_view::npos) return false;
    return isHttps(to) || !isHttps(from);
}

Hop exchange(const Request& request, const std::string& url, bool mayRedirect) {
    Answer answer;
    Transfer transfer;
    transfer.request = &request;
    transfer.answer = &answer;

    FileCloser file{-1};
    if (request.file) {
        const auto& range = *request.file;
        file.fd = ::open(range.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
            throw TransportError("Couldn't read " + range.path.string() + ".");
        auto size = static_cast<std::uint64_t>(info.st_size);
        // The range comes from elsewhere (an upload plan): it must lie inside the file before
        // a byte is read, so a bad plan can't make the transfer read past the end.
        if (range.offset > size || range.length > size - range.offset)
            throw FileChanged(range.path.filename().string() + " is smaller than the part asked of it.");
        transfer.fd = file.fd;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) throw TransportError("Couldn't start a request.");
    CURL* h = easy.get();
    transfer.easy = h;
    char errors[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_SHARE, shared().handle());
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);

    // Read on the tool's one clock, as every wait is: a test that runs time faster
    // (MORVU_CLOCK_SPEED) reaches an idle time-out that much sooner, though never below five
    // seconds (or the time-out itself, when shorter), so that a busy machine still answers in time.
    // libcurl counts whole seconds.
    const double asked = static_cast<double>(request.timeout.count());
    long idle = static_cast<long>(std::max({1.0, std::min(asked, 5.0), asked / Clock::speed()}));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, idle);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idle);
    if (request.totalTimeout) {
        auto total = std::chrono::duration_cast<std::chrono::milliseconds>(*request.totalTimeout).count();
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp<std::int64_t>(total, 1, LONG_MAX)));
    }

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);

    const std::string& method = request.method;
    if (method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || request.body || request.file) {
        // A body would turn curl's request into a POST or PUT: the method asked for stays.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (request.body) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    } else if (request.file) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &onRead);
        curl_easy_setopt(h, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.file->length));
    } else if (method == "POST" || method == "PUT" || method == "PATCH") {
        // An empty body with its length, so the server isn't left waiting for one.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    }

    curl_slist* list = nullptr;
    bool typed = false;
    for (const auto& header : request.headers) {
        std::string line = header.name + ": " + header.value;
        list = curl_slist_append(list, line.c_str());
        if (equalsCaseless(header.name, "content-type")) typed = true;
    }
    // Only what the caller asks for: no form content type of curl's own, no 100-continue pause.
    if (!typed) list = curl_slist_append(list, "Content-Type:");
    list = curl_slist_append(list, "Expect:");
    if (request.onlyGivenHeaders) {
        bool accepts = std::any_of(request.headers.begin(), request.headers.end(),
                                   [](const Header& header) { return equalsCaseless(header.name, "accept"); });
        if (!accepts) list = curl_slist_append(list, "Accept:");
    }
    std::unique_ptr<curl_slist, ListDeleter> headers(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    CURLcode code = curl_easy_perform(h);
    if (transfer.failure) std::rethrow_exception(transfer.failure);
    if (code == CURLE_ABORTED_BY_CALLBACK && request.stop.stop_requested()) throw Cancelled();
    if (transfer.fileShort)
        throw FileChanged(request.file->path.filename().string() + " changed while it was being sent.");
    if (transfer.tooLarge) {
        if (transfer.headerBytes > maxHeaderBytes)
            throw TransportError("The answer's headers were larger than " + sizeText(maxHeaderBytes) + ".");
        throw TransportError("The answer was larger than " + sizeText(transfer.cap) + ".");
    }
    if (code != CURLE_OK) throw TransportError(describe(code));

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    answer.status = status >= 100 && status <= 999 ? static_cast<int>(status) : 0;
    Hop hop{std::move(answer), std::nullopt};
    char* target = nullptr;
    if (mayRedirect && hop.answer.status >= 300 && hop.answer.status <= 399 &&
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target != nullptr &&
        mayFollow(url, target))
        hop.next = std::string(target);
    return hop;
}

} // namespace

Answer send(const Request& request) {
    check(request);
    bool follows = request.method == "GET" && !request.body && !request.file;
    std::string url = request.url;
    for (int hops = 0;; ++hops) {
        if (request.stop.stop_requested()) throw Cancelled();
        Hop hop = exchange(request, url, follows && hops < request.redirects);
        if (!hop.next) return std::move(hop.answer);
        url = std::move(*hop.next);
    }
}

} // namespace morvu::Http
