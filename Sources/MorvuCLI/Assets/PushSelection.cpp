/*
 * Works out what a push sends. It keeps the kinds whose folder exists, turns each asked display
 * into its placement group through one catalog fetch, and then scans every kept kind with those
 * groups. Sets, notes and problems are gathered in kind order. Problems are held until every kind
 * has been scanned, so one refusal can list them all.
 */
#include "MorvuCLI/Assets/PushSelection.h"

#include <utility>

#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"

namespace morvu {

PushSelection PushSelection::of(const Client& client, std::int64_t appId, const std::filesystem::path& root,
                                const std::string& platform, const std::vector<AssetKind>& kinds,
                                const std::vector<std::string>& locales, const std::vector<std::string>& displays,
                                const VideoProbe::Probe& probe) {
    std::vector<AssetKind> kept;
    for (AssetKind kind : kinds)
        if (Assets::folder(kind, root)) kept.push_back(kind);
    // Returning here skips the catalog fetch, so a root without any asset folder costs no request.
    if (kept.empty()) return {};

    const AssetCatalog catalog = assetCatalog(client, appId).value;

    // A group found through one kind selects that group's displays of every kind.
    std::vector<std::string> groups;
    for (const auto& name : displays) {
        std::optional<AssetDisplay> found;
        for (AssetKind kind : kept) {
            // The first kept kind that knows the name wins, and later kinds aren't asked.
            found = catalog[kind].named(name);
            if (found) break;
        }
        if (!found) throw CLIError(CLIError::Kind::notFound, "No display is called " + name + ": morvu assets sizes lists them.");
        groups.push_back(found->group);
    }

    PushSelection selection;
    std::vector<std::string> problems;
    for (AssetKind kind : kept) {
        // Every kind gets the same groups, so a group found through one kind narrows the others
        // too. An empty `groups` (no displays asked) keeps them all.
        Assets::ScanRequest request{platform, locales, groups, true};
        AssetScan scan = Assets::sets(kind, root, catalog, request, probe);
        for (auto& set : scan.sets) selection.sets.push_back(std::move(set));
        for (auto& problem : scan.problems) problems.push_back(std::move(problem));
        for (auto& note : scan.notes) selection.notes.push_back(std::move(note));
    }
    // The sets gathered so far are dropped with the throw, so a push never goes out with only part
    // of its files.
    if (!problems.empty()) {
        // A problem names the repository's file, whose name may hold anything.
        std::string text = "Apple wouldn't take these, so nothing was sent:";
        for (const auto& problem : problems) text += "\n  " + Unicode::onOneLine(problem);
        throw CLIError(CLIError::Kind::failed, text);
    }
    return selection;
}

} // namespace morvu
