#pragma once
// The check that a service path keeps a value from the user or the service in one percent-encoded
// segment, so that no value can point the request somewhere else.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvu::test {

// A path that takes one value from the user or the service, and the text around the value.
struct Inserting {
    std::function<std::string(std::string_view)> path;
    std::string before, after;
};

// Each value and the segment it must become.
using Segments = std::vector<std::pair<std::string, std::string>>;

// Expects every path to stand as `before`, the value's segment, `after` for each of the values, and
// to refuse "", "." and ".." with a CLIError.
void expectOneSegmentEach(const std::vector<Inserting>& paths, const Segments& values);

} // namespace morvu::test
