#pragma once
// What the testers commands share: the testers a command acts on (addresses typed on the command
// line, then the rows of a testers CSV), and every tester of an app, read page by page.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/TesterModels.h"
#include "MorvuCLI/TestFlight/TestersCsv.h"

namespace morvu::Testers {

// The rows of the testers CSV at `path` (relative to the current folder). A file that can't be
// read fails with the system's reason; one larger than 8 MiB or not UTF-8 text with a failed
// CLIError; its rows with the CSV reader's errors.
std::vector<TestersCSV::Row> readCsv(const std::filesystem::path& path);

// The testers to act on: one row per typed address, exactly as typed and with the names given,
// then the CSV's rows with their own names and groups. Nothing is merged, trimmed or dropped.
std::vector<TestersCSV::Row> rows(const std::vector<std::string>& emails, const std::optional<std::string>& csv,
                                  const std::optional<std::string>& firstName,
                                  const std::optional<std::string>& lastName);

// Only the addresses of `rows` with neither name given, in the same order.
std::vector<std::string> all(const std::vector<std::string>& emails, const std::optional<std::string>& csv);

// Every tester that `filter` ("all", or a group's ID) selects, over every page in page order, and
// a map from each group's ID to its name (its ID where it has none) taken from the first page that
// lists any group. A failure on any page fails the whole read, as does a cursor met before
// (Pages::each).
struct Everyone {
    std::vector<Tester> testers;
    std::map<std::string, std::string> names;
};
Everyone allTesters(const Client& client, std::int64_t appId, const std::string& filter);

} // namespace morvu::Testers
