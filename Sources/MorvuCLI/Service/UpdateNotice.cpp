#include "MorvuCLI/Service/UpdateNotice.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <vector>

#include "MorvuCLI/Core/CLI.h"

namespace morvu::UpdateNotice {
namespace {

struct Heard {
    std::mutex lock;
    std::optional<std::string> version;
};

Heard& state() {
    static Heard heard;
    return heard;
}

std::vector<std::uint64_t> parts(std::string_view version) {
    std::vector<std::uint64_t> out;
    while (!version.empty()) {
        auto dot = version.find('.');
        std::string_view part = version.substr(0, dot);
        if (!part.empty()) {
            std::uint64_t n = 0;
            auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
            if (error != std::errc() || end != part.data() + part.size()) n = 0;
            out.push_back(n);
        }
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return out;
}

} // namespace

void hear(std::string version) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.version = std::move(version);
}

std::optional<std::string> heard() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.version;
}

bool isNewer(std::string_view a, std::string_view b) {
    auto left = parts(a);
    auto right = parts(b);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::uint64_t x = i < left.size() ? left[i] : 0;
        std::uint64_t y = i < right.size() ? right[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

std::optional<std::string> newer() {
    auto version = heard();
    if (version && isNewer(*version, CLI::version)) return version;
    return std::nullopt;
}

} // namespace morvu::UpdateNotice
