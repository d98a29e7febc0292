#pragma once
// `release check` in the library: what App Review would trip on. It reads what App Store Connect
// will hold once the repo's listing is pushed, the version and its build, Content Rights, App
// Review information, the assets, the What's New page, the flags the code reads, and how long App
// Review takes now; it sends no change. The command parses its options into a `ReleaseCheck::Start`,
// calls `ReleaseCheck::run` and reports the findings.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Listing/Findings.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::ReleaseCheck {

// What the command settled before the check: the signed-in client, the app, the platform word,
// the version as typed (none: the one being prepared there), the repository root, the
// repository's listing for a version as the command reads it, and --app as typed.
struct Start {
    Client client;
    std::int64_t appId = 0;
    std::string platform = "ios";
    std::optional<std::string> version;
    std::filesystem::path root;
    std::function<std::optional<RepoListing>(const std::string& version)> repo;
    std::optional<std::string> appText;
};

// The check's findings in the order found, and what a passing report says: the closing line
// (without its full stop), the suggested command after it, and the JSON answer's next commands.
struct Outcome {
    std::vector<Finding> findings;
    std::string ready;                       // "iOS 1.2 is ready for App Review"
    std::string hint;                        // "morvu submit 1.2", repeating --platform and --app
    std::map<std::string, std::string> next; // {"submit": "morvu submit send 1.2 --app 1234567"}
};

// Scans the repository for the flags its code reads, then makes the check's six reads at once:
// the store listing, the builds, the What's New pages, the flag keys (only when the code reads a
// flag), App Review's times and Apple's display catalog (only when the repository has asset
// folders). A read the sign-in isn't allowed to make becomes a note; any other failure ends the
// check. Throws CLIError notFound when no version is named and none is being prepared.
Outcome run(const Start& start);

} // namespace morvu::ReleaseCheck
