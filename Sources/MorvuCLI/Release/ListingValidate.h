#pragma once
// `metadata validate` in the library: the repository's listing checked on its own, without App
// Store Connect: Apple's limits and web-address rules, placeholder text and keywords in every
// language, a platform's own texts beside the shared ones, translations older than the primary
// text, and the asset folders against Apple's display specs (the one check that asks the service).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Release/AssetRule.h"
#include "MorvuCLI/Listing/Findings.h"

namespace morvu::Validate {

// What the command settled: the repository root, the version whose release files are read too,
// the primary language translations are compared with, the repository's listing as the command
// reads it (with a platform's own values for a platform word, none for the shared ones alone),
// and Apple's display catalog for the app or why there is none.
struct Start {
    std::filesystem::path root;
    std::optional<std::string> version;
    std::string primary = "en-US";
    std::function<std::optional<RepoListing>(const std::optional<std::string>& platform)> repo;
    std::function<CatalogOutcome()> catalog;
};

// The findings in the order found: the texts (those about what a language lacks are left to the
// release check, which sees App Store Connect's copy too), each platform's own texts in morvu's
// layout marked with the platform where they differ, translations that fell behind when git knows
// the listing's history, and the assets, whose catalog is asked for only when the repository has
// asset folders. Throws CLIError notFound when the repository has neither a listing nor assets.
std::vector<Finding> findings(const Start& start);

} // namespace morvu::Validate
