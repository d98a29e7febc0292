/*
 * Runs `release check`. After the flag scan it starts the reads on their own threads, then awaits
 * them one at a time in the order the findings need them, so the later reads keep running while
 * earlier findings are worked out. The store listing is awaited first because it settles the
 * version name. Each other answer feeds one family of rules, whose findings are appended in turn.
 * A read the sign-in may not make comes back as a variant holding the refusal. The flags and
 * catalog reads can also come back as an empty optional when no request was sent.
 */
#include "MorvuCLI/Release/ReleaseCheck.h"

#include <future>
#include <set>
#include <utility>
#include <variant>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Kit/FlagScan.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Kit/WhatsNewList.h"
#include "MorvuCLI/Listing/History.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Listing/TextChecks.h"
#include "MorvuCLI/Release/AssetRule.h"
#include "MorvuCLI/Release/StaleCheck.h"
#include "MorvuCLI/Release/VersionRules.h"
#include "MorvuCLI/Release/WhatsNewRules.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionTarget.h"
#include "MorvuCLI/Versions/VersionWaits.h"
#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu::ReleaseCheck {
namespace detail {

// A read the sign-in may not be allowed to make: its answer, or that refusal. Any other failure
// is not caught here and ends the command where the answer is awaited.
template <class T> using Refusable = std::variant<T, CLIError>;

// Returns what read returns. A notAllowed CLIError becomes the variant's second alternative, while
// any other exception leaves the future and surfaces at its get().
template <class T, class Read> Refusable<T> refusable(Read&& read) {
    try {
        return read();
    } catch (const CLIError& error) {
        if (error.kind() != CLIError::Kind::notAllowed) throw;
        return error;
    }
}

// Moves each finding onto the end of into, keeping the order the rule produced them in.
void append(std::vector<Finding>& into, std::vector<Finding> found) {
    for (auto& finding : found) into.push_back(std::move(finding));
}

// A note-level finding with no third field, used when a check could not run because its read was
// refused.
Finding note(std::string rule, std::string message) {
    return Finding{Finding::Level::note, std::move(rule), std::nullopt, std::move(message)};
}

// What the rules see of each language: the repo's text over Apple's, Apple's own elsewhere.
std::map<std::string, LocaleText> textsToCheck(const std::map<std::string, LocaleText>& apple,
                                               const std::optional<RepoListing>& repo) {
    // Without a repo listing, the rules see Apple's texts unchanged.
    if (!repo) return apple;
    // The codes Apple already lists go to resolved(). Each text it returns is laid over Apple's
    // text for that code, or over an empty LocaleText carrying just the code when Apple has none.
    std::vector<std::string> codes;
    for (const auto& [code, text] : apple) codes.push_back(code);
    std::map<std::string, LocaleText> out = apple;
    for (const auto& [code, text] : repo->resolved(codes)) {
        auto it = apple.find(code);
        LocaleText base;
        base.locale = code;
        out[code] = text.over(it != apple.end() ? it->second : base);
    }
    return out;
}

} // namespace detail

using detail::append;
using detail::note;
using detail::refusable;
using detail::Refusable;
using detail::textsToCheck;

Outcome run(const Start& start) {
    const Client& client = start.client;
    const std::int64_t appId = start.appId;
    const std::string& platform = start.platform;
    const std::filesystem::path& root = start.root;
    // The scan finishes before any read is sent.
    const std::vector<FlagRead> reads = FlagScan::reads(root);

    // The six reads run at once, each with its own copies. The futures are declared in the
    // order they start, so however run() ends they are awaited in the opposite order:
    // catalog, review times, flag keys, What's New pages, builds, listing.
    auto listingFetch = std::async(std::launch::async, [client, appId] { return storeListing(client, appId).value; });
    // The builds read may be refused without harm: its answer is awaited only for a version with a
    // build attached.
    auto buildsFetch = std::async(std::launch::async, [client, appId] {
        return refusable<std::vector<ManagedBuild>>([&] { return builds(client, appId).value.builds; });
    });
    auto whatsNewFetch = std::async(std::launch::async, [client, appId] {
        return refusable<std::vector<WhatsNewPage>>([&] {
            return client.get<WhatsNewList>(KitPaths::whatsNew(appId)).value.pages;
        });
    });
    // Computed here so the thread captures a bool, not the scan's vector.
    const bool readsFlags = !reads.empty();
    auto flagsFetch = std::async(std::launch::async, [client, appId, readsFlags] {
        using Keys = std::set<std::string>;
        // The outer optional is empty when nothing was sent; the inner variant holds the keys or
        // the refusal.
        std::optional<Refusable<Keys>> out;
        if (!readsFlags) return out; // no flag read: nothing to compare, nothing sent
        out = refusable<Keys>([&] {
            Keys keys;
            for (const auto& flag : client.get<FlagList>(KitPaths::flags(appId)).value.flags)
                keys.insert(flag.key);
            return keys;
        });
        return out;
    });
    auto reviewTimesFetch =
        std::async(std::launch::async, [client] { return client.get<ReviewTimes>(VersionsPaths::reviewTimes()).value; });
    auto catalogFetch = std::async(std::launch::async, [client, appId, root] {
        std::optional<CatalogOutcome> out;
        // Assets::kinds(root) runs inside the thread, so an asset-free repository never asks for
        // the catalog.
        if (Assets::kinds(root).empty()) return out; // no asset folder: the catalog isn't asked for
        auto answer = refusable<AssetCatalog>([&] { return assetCatalog(client, appId).value; });
        // Either alternative becomes a CatalogOutcome, so a refusal reaches ReleaseCheck::assets
        // rather than turning into a note here.
        if (auto* catalog = std::get_if<AssetCatalog>(&answer)) out = CatalogOutcome(std::move(*catalog));
        else out = CatalogOutcome(std::get<CLIError>(std::move(answer)));
        return out;
    });

    // Not refusable: any failure of the listing read ends the check.
    const StoreListing listing = listingFetch.get();
    std::string name;
    // A typed version wins; otherwise the one editable on this platform is checked.
    if (start.version) {
        name = *start.version;
    } else if (auto prepared = listing.editable(platform)) {
        name = prepared->version;
    } else {
        throw CLIError(CLIError::Kind::notFound,
                       "No " + Format::platform(platform) + " version is being prepared: name one.");
    }
    // Empty when the listing has no such version on the platform; the rules below take it as an
    // optional.
    const std::optional<StoreVersion> storeVersion = listing.version(name, platform);
    const std::optional<RepoListing> repo = start.repo(name);
    const Moment now = Clock::now();

    std::vector<Finding> findings;
    // True as soon as the listing holds another version on the same platform. For example, with
    // iOS 1.1 and 1.2 listed and 1.2 checked it is true; with 1.2 alone it is false.
    bool update = false;
    for (const auto& v : listing.versions)
        if (v.platform == platform && v.version != name) update = true;
    append(findings, TextChecks::texts(textsToCheck(listing.texts(storeVersion), repo), listing.primaryLocale, update));

    if (repo) {
        // The folder whose last change is dated depends on the repo's layout. When lastChanged
        // finds no date, the stale check is skipped.
        const std::string folder = repo->layout == MetadataLayout::fastlane ? "fastlane/metadata" : "metadata";
        if (auto changed = Metadata::lastChanged({folder}, root, now))
            append(findings, ReleaseCheck::stale(repo->files, *changed, listing.primaryLocale));
    }

    // The builds answer matters only for a version with a build attached.
    std::optional<ManagedBuild> build;
    if (storeVersion && storeVersion->build) {
        // Awaited only here. Otherwise the unread future is still waited for when it is destroyed
        // at the end of run().
        auto answer = buildsFetch.get();
        if (auto* refused = std::get_if<CLIError>(&answer)) {
            // A refused read leaves build empty, and ReleaseCheck::version still runs.
            findings.push_back(note("build", "The build's TestFlight days weren't checked: " + refused->description()));
        } else {
            // Matched by buildId. If the attached build isn't in the list, build stays empty.
            for (auto& b : std::get<std::vector<ManagedBuild>>(answer))
                if (b.buildId == storeVersion->build->buildId) {
                    build = std::move(b);
                    break;
                }
        }
    }
    append(findings, ReleaseCheck::version(storeVersion, name, platform, build, now));
    append(findings, ReleaseCheck::contentRights(listing.contentRights,
                                                 repo ? repo->contentRights : std::optional<ContentRights>()));

    if (storeVersion) {
        // Starts from Apple's App Review information, with the repo's changes merged over it, so
        // the check sees what a push would leave.
        ReviewInfo info = storeVersion->review ? ReviewInfo(*storeVersion->review) : ReviewInfo();
        if (repo && repo->review)
            if (auto changes = repo->review->changes(storeVersion->review)) info = info.merging(*changes);
        append(findings, ReleaseCheck::review(info, repo && Metadata::demoPassword(*repo).has_value()));
    }
    // Checked whether or not the version exists: it looks only at the repository.
    if (repo)
        if (auto tracked = Metadata::trackedPasswordFile(*repo, root))
            findings.push_back(Finding{Finding::Level::warning, "review", std::nullopt,
                                       Metadata::trackedPasswordWarning(*tracked)});

    // An empty optional means no asset folders, and then no asset check at all.
    if (auto catalog = catalogFetch.get())
        append(findings, ReleaseCheck::assets(root, *catalog, platform, VideoProbe::system));

    auto pages = whatsNewFetch.get();
    if (auto* refused = std::get_if<CLIError>(&pages))
        findings.push_back(note("whatsnew", "The What's New page wasn't checked: " + refused->description()));
    else
        append(findings, ReleaseCheck::whatsNew(std::get<std::vector<WhatsNewPage>>(pages), name, platform,
                                                repo ? repo->whatsNewPage : std::nullopt));

    // Empty when the code reads no flag, so nothing is reported.
    if (auto keys = flagsFetch.get()) {
        if (auto* refused = std::get_if<CLIError>(&*keys)) {
            findings.push_back(note("flags", "The flags the code reads weren't checked: " + refused->description()));
        } else {
            const auto& known = std::get<std::set<std::string>>(*keys);
            // Keeps each read whose key the service doesn't list. For example, reads of "beta" and
            // "dark" against known {"dark"} leave only the "beta" read.
            std::vector<FlagRead> missing;
            for (const auto& read : reads)
                if (!known.contains(read.key)) missing.push_back(read);
            append(findings, ReleaseCheck::flags(missing));
        }
    }

    // Not refusable, so a failed review-times read ends the check here, after every other finding.
    append(findings, ReleaseCheck::reviewTime(reviewTimesFetch.get().platforms, platform));

    Outcome outcome;
    outcome.findings = std::move(findings);
    // The phrase without its full stop, with the hint and the next-command map built from the
    // settled name.
    outcome.ready = Format::version(platform, name, std::nullopt) + " is ready for App Review";
    outcome.hint = VersionTarget::command(Next::words("submit", {name}), platform, start.appText);
    outcome.next = {{"submit", Next::command(Next::words("submit send", {name}), appId, platform)}};
    return outcome;
}

} // namespace morvu::ReleaseCheck
