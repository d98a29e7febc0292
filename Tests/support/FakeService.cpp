#include "support/FakeService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <httplib.h>
#include <stdexcept>

#include "support/Fixtures.h"

namespace morvu::test {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

HeaderList queryItems(const std::string& raw) {
    HeaderList items;
    if (raw.empty()) return items;
    size_t start = 0;
    while (start <= raw.size()) {
        size_t end = raw.find('&', start);
        if (end == std::string::npos) end = raw.size();
        std::string item = raw.substr(start, end - start);
        if (!item.empty()) {
            size_t equals = item.find('=');
            std::string name = item.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
            items.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        start = end + 1;
    }
    return items;
}

// httplib adds the addresses of both ends as pseudo headers; they were never sent.
bool isPseudoHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// httplib hides the connection's socket from handlers, so find it among our open files by its
// two ports and shut it down: the client sees the connection close with no answer.
void closeConnection(int localPort, int remotePort) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = 0;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (portOf(local) == localPort && portOf(peer) == remotePort) shutdown(fd, SHUT_RDWR);
    }
}

// The service's workers, made as connections come: a new one only when every worker is busy.
// Parallel requests and delayed answers never queue behind each other, and a service that only
// ever sees a request at a time costs one thread (a pool made whole at the start cost tens of
// milliseconds a test to make and to stop). Stopping runs the jobs already taken and joins them.
class Workers : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Every job waiting has a worker free to take it.
        if (free_ < jobs_.size()) {
            ++free_;
            threads_.emplace_back([this] { work(); });
        }
        ready_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, and nothing left to do
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            --free_;
            lock.unlock();
            job();
            lock.lock();
            ++free_;
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::size_t free_ = 0; // workers not running a job
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// The request as the tests see it; the body as read so far.
RecordedRequest recordedOf(const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.method = request.method;
    size_t question = request.target.find('?');
    recorded.path = request.target.substr(0, question);
    if (question != std::string::npos) recorded.rawQuery = request.target.substr(question + 1);
    recorded.queryItems = queryItems(recorded.rawQuery);
    for (const auto& [name, value] : request.headers)
        if (!isPseudoHeader(name)) recorded.headers.emplace_back(name, value);
    recorded.body = request.body;
    return recorded;
}

} // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (sameLetters(key, name)) return value;
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::query(std::string_view name) const {
    for (const auto& [key, value] : queryItems)
        if (key == name) return value;
    return std::nullopt;
}

Json RecordedRequest::json() const { return JsonText::parse(body); }

Route::Route(std::string method, std::string path, bool prefix)
    : method_(std::move(method)), path_(std::move(path)), prefix_(prefix), answers_(1) {}

bool Route::matches(std::string_view method, std::string_view path) const {
    if (method != method_) return false;
    return prefix_ ? path.starts_with(path_) : path == path_;
}

Route::Answer& Route::current() { return answers_.back(); }

Route::Answer Route::take() {
    std::lock_guard lock(mutex_);
    Answer answer = answers_[next_];
    if (next_ + 1 < answers_.size()) ++next_;
    return answer;
}

Route::Answer Route::peek() {
    std::lock_guard lock(mutex_);
    return answers_[next_];
}

Route& Route::dropWhileSending() {
    std::lock_guard lock(mutex_);
    current().dropWhileSending = true;
    return *this;
}

Route& Route::beforeBody(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    current().beforeBody = std::move(fn);
    return *this;
}

Route& Route::json(int status, std::string body) {
    return this->body("application/json", std::move(body)).status(status);
}

Route& Route::status(int code) {
    std::lock_guard lock(mutex_);
    current().status = code;
    return *this;
}

Route& Route::header(std::string name, std::string value) {
    std::lock_guard lock(mutex_);
    current().headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

Route& Route::body(std::string contentType, std::string bytes) {
    std::lock_guard lock(mutex_);
    current().contentType = std::move(contentType);
    current().body = std::move(bytes);
    return *this;
}

Route& Route::handler(RouteHandler fn) {
    std::lock_guard lock(mutex_);
    current().handler = std::move(fn);
    return *this;
}

Route& Route::delay(std::chrono::milliseconds wait) {
    std::lock_guard lock(mutex_);
    current().delay = wait;
    return *this;
}

Route& Route::drop() {
    std::lock_guard lock(mutex_);
    current().drop = true;
    return *this;
}

Route& Route::drip(std::chrono::milliseconds every) {
    std::lock_guard lock(mutex_);
    current().drip = every;
    return *this;
}

Route& Route::cutAfter(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    current().cutAfter = bytes;
    return *this;
}

Route& Route::then() {
    std::lock_guard lock(mutex_);
    answers_.emplace_back();
    return *this;
}

FakeService::FakeService() : server_(std::make_unique<httplib::Server>()) {
    ignoreBrokenPipes(); // a client that hangs up mid-answer must not end the test process
    server_->new_task_queue = [] { return new Workers; };
    // Headers and body leave in separate writes; without this each answer waits out a delayed ACK.
    server_->set_tcp_nodelay(true);
    // An idle kept-alive connection holds a worker until its time-out, and stopping the server
    // waits for every worker: answer each connection once and close it ("Connection: close"),
    // so a test ends without waiting and no client reuses a connection being closed.
    server_->set_keep_alive_max_count(1);
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        return answerEarly(request) ? httplib::Server::HandlerResponse::Handled
                                    : httplib::Server::HandlerResponse::Unhandled;
    });
    auto each = [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); };
    // The library matches the decoded path, and "." stops at a line feed or a carriage return that
    // a percent-encoded segment can hold.
    const std::string anyPath = R"([\s\S]*)";
    server_->Get(anyPath, each);
    server_->Post(anyPath, each);
    server_->Put(anyPath, each);
    server_->Patch(anyPath, each);
    server_->Delete(anyPath, each);
    server_->Options(anyPath, each);

    // The library listens with a backlog of 5, so a burst of parallel connections would see some
    // refused; widen the backlog on the listening socket once it is bound.
    int listening = -1;
    server_->set_socket_options([&listening](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fake service found no free port");
    if (listening >= 0) ::listen(listening, 256);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already listens, so clients may connect at once; this only waits for the loop.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string FakeService::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

Route& FakeService::on(std::string method, std::string path) { return add(std::move(method), std::move(path), false); }

Route& FakeService::onPrefix(std::string method, std::string prefix) {
    return add(std::move(method), std::move(prefix), true);
}

Route& FakeService::add(std::string method, std::string path, bool prefix) {
    std::lock_guard lock(mutex_);
    // Earlier routes stay alive (a test may still hold them); the newest one is found first.
    routes_.push_back(std::shared_ptr<Route>(new Route(std::move(method), std::move(path), prefix)));
    return *routes_.back();
}

std::vector<RecordedRequest> FakeService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> FakeService::requests(std::string_view method, std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> found;
    for (const auto& request : requests_)
        if (request.method == method && request.path == path) found.push_back(request);
    return found;
}

std::shared_ptr<Route> FakeService::find(std::string_view method, std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::shared_ptr<Route> best;
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        const auto& route = *it;
        if (!route->matches(method, path)) continue;
        if (!route->prefix_) return route;
        if (!best || route->path_.size() > best->path_.size()) best = route;
    }
    return best;
}

bool FakeService::wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, duration, [this] { return stopped_; });
}

bool FakeService::answerEarly(const httplib::Request& request) {
    const std::string path = request.target.substr(0, request.target.find('?'));
    auto route = find(request.method, path);
    if (!route) return false;
    Route::Answer next = route->peek();
    if (next.beforeBody) next.beforeBody();
    if (!next.dropWhileSending) return false;
    route->take();
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(recordedOf(request));
    }
    closeConnection(request.local_port > 0 ? request.local_port : port_, request.remote_port);
    return true;
}

void FakeService::answer(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded = recordedOf(request);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(recorded);
    }

    auto route = find(recorded.method, recorded.path);
    if (!route) {
        response.status = 404;
        response.set_content(R"({"error":"not_found"})", "application/json");
        return;
    }
    Route::Answer reply = route->take();
    if (reply.delay.count() > 0) wait(reply.delay);
    if (reply.drop) {
        closeConnection(request.local_port > 0 ? request.local_port : port_, request.remote_port);
        return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (!reply.contentType.empty() || !reply.body.empty()) response.set_content(reply.body, reply.contentType);
    if (reply.handler) reply.handler(recorded, response);

    // A content provider only serves an answer whose body is empty.
    if (reply.drip || reply.cutAfter) response.body.clear();
    if (reply.drip) {
        // One byte a call; the pause comes before each byte after the first, and ends early when
        // the service stops, so stopping never waits for a slow answer to finish.
        response.set_chunked_content_provider(
            reply.contentType, [this, body = reply.body, every = *reply.drip](size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                if (offset > 0 && !wait(every)) return false;
                return sink.write(body.data() + offset, 1);
            });
    } else if (reply.cutAfter) {
        // Returning false ends the answer there: the connection closes short of the announced length.
        response.set_content_provider(
            reply.body.size(), reply.contentType,
            [body = reply.body, cut = *reply.cutAfter](size_t offset, size_t length, httplib::DataSink& sink) {
                if (offset >= cut) return false;
                return sink.write(body.data() + offset, std::min(length, cut - offset));
            });
    }
}

} // namespace morvu::test
