/*
 * Stands in for the host that a file's parts are uploaded to, on top of a FakeService. plan cuts
 * the file into numbered parts and gives each its own route. That route's handler, take, checks
 * the request against the part's plan, keeps the body by offset and can hold the request back;
 * script puts failing statuses or drops before the final 200. One mutex guards all shared state.
 * The condition variable changed_ wakes takes that wait to be gathered or released, and the
 * destructor that waits for them to finish.
 */
#include "support/UploadHost.h"

#include <httplib.h>

#include <algorithm>
#include <set>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::test {

// A PUT under the upload prefix that reaches this fallback is logged as a problem and answered
// 404, so a request for a part no plan made shows in problems().
UploadHost::UploadHost(FakeService& service, std::uint64_t fileSize) : service_(service), fileSize_(fileSize) {
    service_.onPrefix("PUT", "/apple/upload/").handler([this](const RecordedRequest& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        problems_.push_back("no part is planned at " + request.path);
        response.status = 404;
    });
}

UploadHost::~UploadHost() {
    // Parts still being taken (a send that gave up on them) finish before the host goes away.
    std::unique_lock lock(mutex_);
    released_ = true;
    changed_.notify_all();
    // Setting released_ first frees held takes; without it this wait could end only on its
    // 10-second bound.
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return inFlight_ == 0; });
}

void UploadHost::hold(std::size_t index) {
    std::lock_guard lock(mutex_);
    held_.push_back(index);
}

void UploadHost::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

std::vector<UploadPart> UploadHost::plan(std::uint64_t partLength, std::map<std::string, std::string> headers,
                                         std::string method) {
    std::vector<UploadPart> parts;
    {
        std::lock_guard lock(mutex_);
        planned_.clear();
        // Parts are numbered from 0 in offset order, and the last one takes what is left:
        // fileSize_ 10 with partLength 4 gives offsets 0, 4 and 8 with lengths 4, 4 and 2. A
        // second plan replaces the first.
        for (std::uint64_t offset = 0; offset < fileSize_; offset += partLength) {
            UploadPart part;
            part.method = method;
            part.url = service_.url() + "/apple/upload/" + std::to_string(planned_.size());
            part.offset = static_cast<std::int64_t>(offset);
            part.length = static_cast<std::int64_t>(std::min(partLength, fileSize_ - offset));
            part.headers = headers;
            planned_.push_back({part, {}});
            parts.push_back(part);
        }
    }
    // Routes are set outside the lock because route locks mutex_ itself.
    for (std::size_t i = 0; i < parts.size(); ++i) route(i);
    return parts;
}

// planned_.at throws std::out_of_range for an index that no plan made.
void UploadHost::script(std::size_t index, std::vector<int> answers) {
    {
        std::lock_guard lock(mutex_);
        planned_.at(index).script = std::move(answers);
    }
    route(index);
}

Route& UploadHost::answers(std::size_t index) {
    std::string method;
    {
        std::lock_guard lock(mutex_);
        method = planned_.at(index).part.method;
    }
    // Gives the route on the same method and path that route uses, so a test can set its own
    // answers there.
    return service_.on(method, "/apple/upload/" + std::to_string(index));
}

// Answers with status but still goes through take, so the checks, holding and gathering apply.
RouteHandler UploadHost::taking(std::size_t index, int status) {
    return [this, index, status](const RecordedRequest& request, httplib::Response& response) {
        take(index, request, status, response);
    };
}

// The next count requests wait in take for one another, up to 5 s. For example, with gather(3) the
// first two wait until the third arrives, and then all three go on together.
void UploadHost::gather(int count) {
    std::lock_guard lock(mutex_);
    gather_ = count;
}

void UploadHost::route(std::size_t index) {
    std::string method, path;
    std::vector<int> script;
    {
        std::lock_guard lock(mutex_);
        const auto& planned = planned_.at(index);
        method = planned.part.method;
        path = "/apple/upload/" + std::to_string(index);
        script = planned.script;
    }
    Route& route = service_.on(method, path);
    // Each scripted answer, either a dropped connection or a status, is added followed by then();
    // the handler added last answers 200.
    for (int answer : script) {
        if (answer == dropped) {
            route.drop().then();
        } else {
            route.handler([this, index, answer](const RecordedRequest& request, httplib::Response& response) {
                take(index, request, answer, response);
            });
            route.then();
        }
    }
    route.handler([this, index](const RecordedRequest& request, httplib::Response& response) {
        take(index, request, 200, response);
    });
}

// Gives one message per mismatch, each prefixed with the part's offset; an empty list means the
// request matched its plan.
std::vector<std::string> UploadHost::check(const Planned& planned, const RecordedRequest& request) const {
    std::vector<std::string> found;
    const UploadPart& part = planned.part;
    std::string which = "part at " + std::to_string(part.offset) + ": ";
    if (request.method != part.method) found.push_back(which + "method " + request.method);
    if (request.body.size() != static_cast<std::size_t>(part.length))
        found.push_back(which + std::to_string(request.body.size()) + " bytes");
    // Exactly the plan's fields, and what HTTP needs to carry a body.
    std::set<std::string> seen;
    for (const auto& [name, value] : request.headers) {
        std::string lower;
        // Names are lowercased so that host and content-length are recognised whatever case the
        // client sent them in.
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        seen.insert(lower);
        if (lower == "host") continue;
        if (lower == "content-length") {
            if (value != std::to_string(part.length)) found.push_back(which + "Content-Length " + value);
            continue;
        }
        auto planned = std::find_if(part.headers.begin(), part.headers.end(),
                                    [&](const auto& entry) { return Unicode::equalsCaseless(entry.first, name); });
        if (planned == part.headers.end())
            found.push_back(which + "added " + name + ": " + value);
        else if (planned->second != value)
            found.push_back(which + name + ": " + value);
    }
    // A planned header that the request lacks is reported as missing.
    for (const auto& [name, value] : part.headers) {
        if (!request.header(name)) found.push_back(which + "missing " + name);
    }
    return found;
}

void UploadHost::take(std::size_t index, const RecordedRequest& request, int status, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    ++inFlight_;
    // Counts takes that are still waiting too, so gathered or held requests raise the peak.
    mostInFlight_ = std::max(mostInFlight_, inFlight_);
    changed_.notify_all();
    // Gathers once: the parts that come after the gathered ones go through at once.
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return inFlight_ >= gather_; });
    // This drops to 1 even when the wait timed out short of gather_.
    gather_ = 1;
    // A held part waits here, with the lock given up, until release() or the destructor; the other
    // takes go on meanwhile.
    if (std::find(held_.begin(), held_.end(), index) != held_.end())
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });

    const Planned& planned = planned_.at(index);
    auto found = check(planned, request);
    problems_.insert(problems_.end(), found.begin(), found.end());
    // Only a 2xx stores the body; a later success at the same offset replaces the earlier body.
    if (status >= 200 && status <= 299) {
        stored_[static_cast<std::uint64_t>(planned.part.offset)] = request.body;
        ++taken_;
    }
    --inFlight_;
    changed_.notify_all();
    response.status = status;
}

std::string UploadHost::bytes() const {
    std::lock_guard lock(mutex_);
    // Ranges that no part filled stay as zero bytes, and each body is cut off at fileSize_.
    std::string file(fileSize_, '\0');
    for (const auto& [offset, bytes] : stored_) {
        if (offset >= fileSize_) continue;
        file.replace(offset, std::min<std::uint64_t>(bytes.size(), fileSize_ - offset), bytes);
    }
    return file;
}

std::vector<std::string> UploadHost::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

int UploadHost::mostInFlight() const {
    std::lock_guard lock(mutex_);
    return mostInFlight_;
}

int UploadHost::requestsFor(std::size_t index) const {
    std::string method;
    {
        std::lock_guard lock(mutex_);
        method = planned_.at(index).part.method;
    }
    // Counts what the service recorded for the part's method and path, whereas taken counts only
    // takes with a 2xx status.
    return static_cast<int>(service_.requests(method, "/apple/upload/" + std::to_string(index)).size());
}

int UploadHost::taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

} // namespace morvu::test
