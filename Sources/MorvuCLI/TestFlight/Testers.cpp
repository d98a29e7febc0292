/*
 * Gathers the testers a command acts on, from typed addresses and an optional CSV file, and reads
 * an app's whole tester list from the service. readCsv loads the file with a size cap and a UTF-8
 * check before handing the text to TestersCSV::parse. rows puts the typed addresses first and the
 * CSV rows after them. allTesters walks the cursor pages, appending each page's testers.
 */
#include "MorvuCLI/TestFlight/Testers.h"

#include <cstddef>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/Pages.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"

namespace morvu::Testers {

// An app has some ten thousand testers at most, a line each: a file past this isn't a list of
// testers, and the rows read from it would cost many times its size.
constexpr std::size_t largestCsv = std::size_t{8} << 20;

std::vector<TestersCSV::Row> readCsv(const std::filesystem::path& path) {
    std::string text;
    try {
        // The cap goes to the reader, which reports an oversized file as a filesystem_error with
        // file_too_large; only that code becomes the message below, and any other read error is
        // rethrown as it came.
        text = Files::readUserText(path, path.string(), largestCsv);
    } catch (const std::filesystem::filesystem_error& error) {
        if (error.code() != std::errc::file_too_large) throw;
        throw CLIError(CLIError::Kind::failed, Unicode::onOneLine(path.string()) +
                                                   " is larger than 8 MiB, far more than a list of testers takes. "
                                                   "Check that it's the right file.");
    }
    // The text is checked before parsing because the CSV reader walks it as UTF-8 characters.
    if (!Unicode::isValidUtf8(text))
        throw CLIError(CLIError::Kind::failed,
                       Unicode::onOneLine(path.string()) + " isn't UTF-8 text. Save it as UTF-8 and try again.");
    return TestersCSV::parse(text);
}

std::vector<TestersCSV::Row> rows(const std::vector<std::string>& emails, const std::optional<std::string>& csv,
                                  const std::optional<std::string>& firstName,
                                  const std::optional<std::string>& lastName) {
    std::vector<TestersCSV::Row> out;
    out.reserve(emails.size());
    // Every typed address gets the same first and last name from the command line and no groups.
    for (const auto& email : emails) out.push_back(TestersCSV::Row{firstName, lastName, email, {}});
    if (csv) {
        auto read = readCsv(*csv);
        out.insert(out.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    }
    return out;
}

std::vector<std::string> all(const std::vector<std::string>& emails, const std::optional<std::string>& csv) {
    std::vector<std::string> out;
    // Calling rows without names makes the typed rows nameless, and only each row's address is
    // kept, so the names and groups of CSV rows are dropped here as well.
    for (auto& row : rows(emails, csv, std::nullopt, std::nullopt)) out.push_back(std::move(row.email));
    return out;
}

Everyone allTesters(const Client& client, std::int64_t appId, const std::string& filter) {
    Everyone everyone;
    const std::string path = TestFlightPaths::testers(appId);
    Pages::each([&](const std::optional<std::string>& cursor) {
        // The filter goes on every page's query; the cursor is added only once a page has returned
        // one.
        Query query{{"filter", filter}};
        if (cursor) query.push_back({"cursor", *cursor});
        auto page = client.get<TestersPart>(path, query).value;
        everyone.testers.insert(everyone.testers.end(), std::make_move_iterator(page.testers.begin()),
                                std::make_move_iterator(page.testers.end()));
        if (everyone.names.empty())
            for (const auto& group : page.groups) everyone.names[group.groupId] = group.name.value_or(group.groupId);
        // The page's cursor is handed back to Pages::each, which uses it for the following page.
        return std::move(page.next);
    });
    return everyone;
}

} // namespace morvu::Testers
