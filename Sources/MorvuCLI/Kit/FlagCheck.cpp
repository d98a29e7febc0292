/*
 * Compares the flag keys an app's code reads with the keys the service holds. `of` works out
 * everything once; `report` and `table` only read the result, as JSON and as rows.
 */
#include "MorvuCLI/Kit/FlagCheck.h"

#include <set>

namespace morvu {

FlagCheck FlagCheck::of(const std::vector<FlagRead>& reads, const FlagList& list) {
    // `std::less<>` is a transparent comparator, so lookups can take any string-like key.
    std::set<std::string, std::less<>> service;
    for (const auto& flag : list.flags) service.insert(flag.key);
    std::set<std::string, std::less<>> read;
    for (const auto& r : reads) read.insert(r.key);

    FlagCheck check;
    // `reads` counts the entries as given, and `flags` counts the distinct service keys after the
    // set drops repeats.
    check.reads = static_cast<std::int64_t>(reads.size());
    check.flags = static_cast<std::int64_t>(service.size());
    // `missing` keeps the reads' own order and carries each read's file and line.
    for (const auto& r : reads)
        if (!service.contains(r.key)) check.missing.push_back(r);
    // Walking the set gives `unread` in ascending order, with no repeats.
    for (const auto& key : service)
        if (!read.contains(key)) check.unread.push_back(key);
    return check;
}

Json FlagCheck::report() const {
    Json missingList = Json::array();
    for (const auto& r : missing) missingList.push_back(Json{{"key", r.key}, {"file", r.file}, {"line", r.line}});
    Json unreadList = Json::array();
    for (const auto& key : unread) unreadList.push_back(key);
    return Json{{"reads", reads}, {"missing", std::move(missingList)}, {"unread", std::move(unreadList)}};
}

Table FlagCheck::table() const {
    Table out{{"Key", "State", "File", "Line"}, {}};
    for (const auto& r : missing) out.rows.push_back({r.key, "missing", r.file, std::to_string(r.line)});
    for (const auto& key : unread) out.rows.push_back({key, "unread", "", ""});
    return out;
}

} // namespace morvu
