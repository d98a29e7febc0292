/*
 * Turns the folder scan's results for each asset kind into findings. A refused catalog becomes one
 * note instead. The root overload builds the scanner. When no platform is asked for, it gives
 * every display one shared platform word and asks for that word, so every display passes the
 * scan's platform match.
 */
#include "MorvuCLI/Release/AssetRule.h"

#include "MorvuCLI/Format/Words.h"

namespace morvu::ReleaseCheck {

namespace asset_rule_detail {

// The scan counts only displays whose platform is the one it is asked for. Asked for none, every
// display counts: each is given one and the same platform word, which is then the one asked for.
constexpr const char* anyPlatform = "";

// The catalog is taken by value and the changed copy is returned, so the caller's catalog keeps
// its platforms.
AssetCatalog onOnePlatform(AssetCatalog catalog) {
    for (auto& [name, displays] : catalog.kinds)
        for (auto& display : displays) display.platform = anyPlatform;
    return catalog;
}

} // namespace asset_rule_detail

std::vector<Finding> assets(const std::vector<AssetKind>& kinds, const CatalogOutcome& catalog,
                            const AssetScanner& scan) {
    // This returns before the catalog is looked at, so a refused catalog yields nothing when the
    // repository has no asset folders.
    if (kinds.empty()) return {};
    if (const auto* refusal = std::get_if<CLIError>(&catalog)) {
        std::vector<std::string> labels;
        // The note names each kind by its plural, in the order the kinds came in.
        for (AssetKind kind : kinds) labels.push_back(AssetKinds::plural(kind));
        return {Finding{Finding::Level::note, "assets", std::nullopt,
                        "The " + Format::list(labels, false) + " weren't checked against Apple's specs: " +
                            refusal->description()}};
    }
    // The refusal case has already returned, so the variant holds a catalog here.
    const auto& displays = std::get<AssetCatalog>(catalog);
    std::vector<Finding> out;
    for (AssetKind kind : kinds) {
        const auto result = scan(kind, displays);
        const std::string rule(AssetKinds::wire(kind));
        // Within one kind, errors come before notes, and kinds keep the order they came in.
        for (const auto& problem : result.problems) out.push_back({Finding::Level::error, rule, std::nullopt, problem});
        for (const auto& note : result.notes) out.push_back({Finding::Level::note, rule, std::nullopt, note});
    }
    return out;
}

std::vector<Finding> assets(const std::filesystem::path& root, const CatalogOutcome& catalog,
                            const std::optional<std::string>& platform, const VideoProbe::Probe& probe) {
    return assets(Assets::kinds(root), catalog, [&](AssetKind kind, const AssetCatalog& displays) {
        Assets::ScanRequest request;
        // The scan runs without hashing, so it reports no digests.
        request.hashing = false;
        if (platform) {
            request.platform = *platform;
            return Assets::sets(kind, root, displays, request, probe);
        }
        // The request asks for the same word every display was given, which is what lets all
        // displays match.
        request.platform = asset_rule_detail::anyPlatform;
        return Assets::sets(kind, root, asset_rule_detail::onOnePlatform(displays), request, probe);
    });
}

} // namespace morvu::ReleaseCheck
