#pragma once
// The asset rule: the repository's screenshots, app previews, header and search-results assets
// held against Apple's display catalog. It does not judge the media itself: for each kind the
// repository has a folder for, it runs the folder scan and turns what the scan reports into
// findings, one word per kind ("screenshots", "previews", "header", "searchresults"). When the
// catalog was refused it says, in one note, which assets went without a look and why.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/Findings.h"

namespace morvu {

// What fetching the display catalog came to: the catalog, or the refusal that kept it away.
using CatalogOutcome = std::variant<AssetCatalog, CLIError>;

namespace ReleaseCheck {

// Scans one kind's folders against the catalog; its failure ends the rule.
using AssetScanner = std::function<AssetScan(AssetKind, const AssetCatalog&)>;

// The rule over the kinds the repository has folders for, in their fixed order. No kinds: no
// findings, and neither the catalog nor the scanner is looked at. A refused catalog: one note of
// rule "assets" naming the kinds, ending with the refusal's description. Otherwise each kind is
// scanned in turn: an error per problem, then a note per note, each under the kind's word and
// without a language. A failing scan throws, and nothing found before it is kept.
std::vector<Finding> assets(const std::vector<AssetKind>& kinds, const CatalogOutcome& catalog,
                            const AssetScanner& scan);

// The rule over the repository at `root`: the kinds with a folder there, each scanned in every
// language and display folder, without digests, measuring videos with `probe`. Without a platform
// every display of the catalog counts, whatever its platform.
std::vector<Finding> assets(const std::filesystem::path& root, const CatalogOutcome& catalog,
                            const std::optional<std::string>& platform, const VideoProbe::Probe& probe);

} // namespace ReleaseCheck
} // namespace morvu
