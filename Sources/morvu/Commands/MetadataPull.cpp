// morvu metadata pull: one store version's listing from App Store Connect into the repository's
// listing files. Every file is compared before any is written, so a refusal writes nothing; a
// file is only written over when it says nothing App Store Connect doesn't, or with --force.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Listing/ListingWriter.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/ListingFetch.h"
#include "morvu/Commands/MetadataListing.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu {
namespace metadataPull {

namespace fs = std::filesystem;

// What a pull does with one of the writer's files.
enum class Verdict { write, unchanged, conflicting };

// The file as it stands beside the content the pull would give it. A file that isn't there is
// written; one that is there but can't be read as UTF-8 text (a folder, a dead link, another
// encoding) counts as saying something else, so only --force writes over it.
Verdict classify(const fs::path& file, const std::string& fresh) {
    std::string existing;
    try {
        existing = Files::read(file);
    } catch (const fs::filesystem_error& error) {
        std::error_code ignored;
        const bool nothingThere = error.code() == std::errc::no_such_file_or_directory &&
                                  !fs::exists(fs::symlink_status(file, ignored));
        return nothingThere ? Verdict::write : Verdict::conflicting;
    }
    if (existing == fresh) return Verdict::unchanged;
    if (!Unicode::isValidUtf8(existing) || Metadata::saysOtherwise(existing, fresh)) return Verdict::conflicting;
    return Verdict::write;
}

// Whether `inner` is `outer` or below it; both canonical.
bool isWithin(const fs::path& inner, const fs::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Makes the missing folders of the repository-relative `path`'s parent one at a time, each only
// where it stays inside the repository: a folder that is a link leading out is refused before
// anything is made behind it.
void makeFolders(const fs::path& root, std::string_view path, const fs::path& file) {
    const fs::path realRoot = fs::canonical(root);
    fs::path at = root;
    const auto lastSlash = path.rfind('/');
    std::string_view rest = lastSlash == std::string_view::npos ? std::string_view() : path.substr(0, lastSlash);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        at /= std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(at, error))) fs::create_directory(at);
        const fs::path real = fs::canonical(at, error);
        if (error || !isWithin(real, realRoot)) throw Files::WriteError(Files::WriteStep::target, file, EPERM);
        if (!fs::is_directory(real)) throw Files::WriteError(Files::WriteStep::create, file, ENOTDIR);
    }
}

// The app's first platform is the first of the platform words with a version in the listing.
bool isFirstPlatform(const StoreListing& listing, std::string_view platform) {
    for (auto word : Metadata::platforms) {
        const bool held = std::any_of(listing.versions.begin(), listing.versions.end(),
                                      [word](const StoreVersion& version) { return version.platform == word; });
        if (held) return word == platform;
    }
    return false;
}

ReleaseSettings releaseSettings(const StoreVersion& version) {
    ReleaseSettings settings;
    settings.releaseType = version.releaseType;
    settings.earliestReleaseDate = version.earliestReleaseDate;
    settings.phased = version.phased.has_value();
    if (version.build) settings.build = version.build->number;
    return settings;
}

struct Pull : Command {
    VersionTargetOptions version;
    LayoutOption layout;
    bool force = false;
    bool appReviewInfo = false;
    GlobalOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        layout.add(cli);
        cli.add_flag("--force", force, "Write over files that say something else.");
        cli.add_flag("--app-review-info", appReviewInfo,
                     "Also write App Store Connect's App Review Information (contact, demo account name, notes) to "
                     "metadata/review.json, which later pulls keep up to date.");
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto chosen = version.resolve<StoreListing>(client, true, &storeListing);
        const StoreVersion& pulled = chosen.version;
        const MetadataLayout written = layout.existing().value_or(MetadataLayout::morvu);
        const fs::path root = Project::root(fs::current_path());

        Metadata::VersionListing listing;
        listing.version = pulled.version;
        listing.platform = pulled.platform;
        listing.firstPlatform = isFirstPlatform(chosen.listing, pulled.platform);
        for (auto& [locale, text] : chosen.listing.texts(pulled)) listing.texts.push_back(text);
        listing.copyright = pulled.copyright;
        if (pulled.review) listing.review = ReviewInfo(*pulled.review);
        listing.release = releaseSettings(pulled);
        listing.contentRights = chosen.listing.rights();
        listing.appReviewInfo = appReviewInfo;
        const auto files = Metadata::files(written, root, listing); // sorted by path

        std::vector<std::string> toWrite;
        std::vector<std::string> conflicting;
        std::int64_t unchanged = 0;
        for (const auto& [path, content] : files) {
            switch (classify(place(root, path), content)) {
            case Verdict::write: toWrite.push_back(path); break;
            case Verdict::unchanged: ++unchanged; break;
            case Verdict::conflicting: conflicting.push_back(path); break;
            }
        }
        if (!conflicting.empty() && !force)
            throw CLIError::notWritten(Format::count(static_cast<std::int64_t>(conflicting.size()), "file says",
                                                     "files say") +
                                           " something other than App Store Connect does",
                                       conflicting);

        std::vector<std::string> order = toWrite;
        order.insert(order.end(), conflicting.begin(), conflicting.end());
        for (const auto& path : order) {
            const fs::path file = place(root, path);
            makeFolders(root, path, file);
            Files::writeInRepository(root, file, files.at(path));
        }
        say(written, pulled, order, unchanged);
    }

    static fs::path place(const fs::path& root, const std::string& path) {
        auto where = Metadata::located(root, path);
        if (!where) throw CLIError(CLIError::Kind::failed, path + " can't be a file in the repository.");
        return *where;
    }

    void say(MetadataLayout written, const StoreVersion& pulled, const std::vector<std::string>& paths,
             std::int64_t unchanged) const {
        if (options.json()) {
            Json answer = Json::object();
            answer["layout"] = std::string(written.rawValue());
            answer["version"] = pulled.version;
            answer["platform"] = pulled.platform;
            answer["written"] = paths;
            answer["unchanged"] = unchanged;
            printLine(Format::json(JsonText::compact(answer)));
            return;
        }
        const auto& style = TextStyle::current();
        const std::string named = Format::version(pulled.platform, pulled.version, std::nullopt);
        if (paths.empty()) {
            printLine(style.line("\u2713 Your listing already matches App Store Connect's (" + named + ")."));
            return;
        }
        std::string line = "\u2713 Wrote " + Format::count(static_cast<std::int64_t>(paths.size()), "file", "files") +
                           " of " + named + "'s listing in " + written.name();
        if (unchanged > 0) line += " " + style.dim("(" + std::to_string(unchanged) + " unchanged)");
        printLine(style.line(line + "."));
    }
};

} // namespace metadataPull

void addMetadataPull(CLI::App& metadata) {
    auto pull = std::make_shared<metadataPull::Pull>();
    CLI::App* node =
        addCommand(metadata, "pull", "Write a version's listing from App Store Connect into the repo's files.", pull);
    pull->add(*node);
    node->footer("A file that says something else already is only written over with --force; files are never deleted. "
                 "App Review Information (contact, demo account name, notes) isn't pulled unless you ask: "
                 "--app-review-info writes it to metadata/review.json, and from then on each pull keeps that file up "
                 "to date.");
}

} // namespace morvu
