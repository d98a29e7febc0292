#pragma once
// Apple's upload host, played on a FakeService: takes the parts of one file at the addresses of
// the plan it made, keeps their bytes by offset, checks each part's method, length and header
// fields, answers scripted failures, and counts how many parts were in flight at once.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "MorvuCLI/Service/UploadPart.h"
#include "support/FakeService.h"

namespace morvu::test {

class UploadHost {
public:
    // One scripted answer that stands for "close the connection without answering".
    static constexpr int dropped = -1;

    // The host for a file of `fileSize` bytes, at "<service>/apple/upload/<n>" for part n.
    UploadHost(FakeService& service, std::uint64_t fileSize);
    ~UploadHost();
    UploadHost(const UploadHost&) = delete;
    UploadHost& operator=(const UploadHost&) = delete;

    // Plans the file in parts of `partLength` bytes (the last one shorter), each to be sent with
    // `method` and exactly `headers`, and makes their addresses answer 200.
    std::vector<UploadPart> plan(std::uint64_t partLength,
                                 std::map<std::string, std::string> headers = {{"Content-Type", "image/png"}},
                                 std::string method = "PUT");
    // The answers part `index` gets before it is taken, in order: statuses, or `dropped`.
    // A status of 2xx among them takes the part there.
    void script(std::size_t index, std::vector<int> answers);
    // The answers of part `index` in full, for faults a list of statuses can't tell (a header, a
    // delay, a connection dropped while the part is sent): a fresh route of the part, shaped with
    // Route's builder, answer after answer. An answer takes the part only with
    // `handler(taking(index))`; the last one repeats.
    Route& answers(std::size_t index);
    // The handler of an answer that takes part `index` and answers `status`.
    RouteHandler taking(std::size_t index, int status = 200);
    // Each part taken waits (at most a few seconds) until `count` parts are in flight together,
    // so that a send which may keep that many going shows it in `mostInFlight`.
    void gather(int count);
    // Part `index` waits, once it arrived, until `release` (or ten seconds): a part in flight for
    // as long as a test needs.
    void hold(std::size_t index);
    void release();

    // The file as reassembled from the parts taken, by their offsets; bytes no part brought are
    // "\0".
    std::string bytes() const;
    // Every mismatch seen: a part of the wrong method or length, a header field missing, altered
    // or added, a request for no planned part. Empty when every part came as planned.
    std::vector<std::string> problems() const;
    // The most parts that were being taken at the same moment.
    int mostInFlight() const;
    // How many requests came for part `index` (scripted answers included).
    int requestsFor(std::size_t index) const;
    // How many parts were taken (answered 2xx).
    int taken() const;

private:
    struct Planned {
        UploadPart part;
        std::vector<int> script;
    };
    void route(std::size_t index);
    void take(std::size_t index, const RecordedRequest& request, int status, httplib::Response& response);
    std::vector<std::string> check(const Planned& planned, const RecordedRequest& request) const;

    FakeService& service_;
    std::uint64_t fileSize_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Planned> planned_;
    std::map<std::uint64_t, std::string> stored_;
    std::vector<std::string> problems_;
    int gather_ = 1;
    std::vector<std::size_t> held_;
    bool released_ = false;
    int inFlight_ = 0;
    int mostInFlight_ = 0;
    int taken_ = 0;
};

} // namespace morvu::test
