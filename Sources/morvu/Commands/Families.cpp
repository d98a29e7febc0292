/*
 * Keeps the command families that register themselves, and adds them under the root command sorted
 * by their place numbers.
 */
#include "morvu/Commands/Families.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace morvu {
namespace {

std::vector<std::pair<int, AddFamily>>& families() {
    // A function-local static is built on first use, so registrations running from other files'
    // static initializers never find it unconstructed.
    static std::vector<std::pair<int, AddFamily>> all;
    return all;
}

} // namespace

FamilyRegistration::FamilyRegistration(int place, AddFamily add) { families().emplace_back(place, add); }

void registerFamilies(CLI::App& root) {
    // Sorting a copy leaves the stored list in registration order; the stable sort keeps equal
    // places in that order too.
    auto ordered = families();
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, add] : ordered) add(root);
}

} // namespace morvu
