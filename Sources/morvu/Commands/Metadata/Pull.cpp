// morvu metadata pull: the options, the sign-in and the version; the library's pull writes the
// version's listing into the repository's files, and this says what it wrote.
#include "morvu/Commands/Metadata/Pull.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Listing/ListingPull.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/LayoutOption.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::metadata::pull {

// One command object: add binds its options to these fields, and run reads them after parsing to
// pull and then report.
struct Pull : Command {
    VersionTargetOptions version;
    LayoutOption layout;
    bool force = false;
    bool appReviewInfo = false;
    GlobalOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        layout.add(cli);
        cli.add_flag("--force", force, "Write over, or remove, files that say something else.");
        cli.add_flag("--app-review-info", appReviewInfo,
                     "Also write App Store Connect's App Review Information (contact, demo account name, notes) to "
                     "metadata/review.json, which later pulls keep up to date.");
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        // The resolved choice carries both the chosen store version and the app's whole listing,
        // which the library's pull needs beside the version.
        const auto chosen = version.resolve<StoreListing>(client, true, &storeListing);
        const StoreVersion& pulled = chosen.version;
        // A repository that already has a layout keeps it; when none is found, the pull writes
        // morvu's own.
        const MetadataLayout written = layout.existing().value_or(MetadataLayout::morvu);
        // Files are placed from the project root found from the working folder, not from the
        // working folder itself.
        const std::filesystem::path root = Project::root(std::filesystem::current_path());

        // The write gets force, so it decides whether a differing file is replaced or refused. It
        // answers with the paths written, the unchanged count and the removed files.
        const auto wrote =
            ListingPull::write(written, root, ListingPull::of(chosen.listing, pulled, appReviewInfo), force);
        say(written, pulled, wrote);
    }

    void say(MetadataLayout written, const StoreVersion& pulled, const ListingPull::Written& wrote) const {
        const auto& paths = wrote.paths;
        const auto unchanged = wrote.unchanged;
        // Made a signed 64-bit count to suit Format::count and the zero checks below.
        const auto removed = static_cast<std::int64_t>(wrote.removed.size());
        if (options.json()) {
            Json answer = Json::object();
            answer["layout"] = std::string(written.rawValue());
            answer["version"] = pulled.version;
            answer["platform"] = pulled.platform;
            answer["written"] = paths;
            answer["unchanged"] = unchanged;
            // The removed key is left out entirely when nothing was removed.
            if (removed > 0) answer["removed"] = wrote.removed;
            printLine(Format::json(JsonText::compact(answer)));
            return;
        }
        const auto& style = TextStyle::current();
        const std::string named = Format::version(pulled.platform, pulled.version, std::nullopt);
        // The listing is reported as matching only when nothing was written and nothing removed; a
        // pull whose files were all unchanged also lands here.
        if (paths.empty() && removed == 0) {
            printLine(style.line("\u2713 Your listing already matches App Store Connect's (" + named + ")."));
            return;
        }
        // "Wrote 2 files", "Removed 1 file" or "Wrote 2 files and removed 1".
        std::string done;
        // When paths is empty, removed is at least 1 here, because the case where both are zero
        // returned above. With 2 paths and no removals the line reads "Wrote 2 files", with no
        // "and" clause.
        if (paths.empty())
            done = "Removed " + Format::count(removed, "file", "files");
        else
            done = "Wrote " + Format::count(static_cast<std::int64_t>(paths.size()), "file", "files") +
                   (removed > 0 ? " and removed " + std::to_string(removed) : std::string());
        std::string line = "\u2713 " + done + " of " + named + "'s listing in " + written.name();
        // Unchanged files are mentioned, dimmed, only when there are some, e.g. "(3 unchanged)".
        if (unchanged > 0) line += " " + style.dim("(" + std::to_string(unchanged) + " unchanged)");
        printLine(style.line(line + "."));
    }
};

void add(CLI::App& metadata) {
    // Passed to addCommand with the command's name and summary; the options are then bound on the
    // node it returns.
    auto pull = std::make_shared<Pull>();
    CLI::App* node =
        addCommand(metadata, "pull", "Write a version's listing from App Store Connect into the repo's files.", pull);
    pull->add(*node);
    node->footer("A file that says something else already is only written over with --force. A field's file goes once "
                 "App Store Connect leaves the field empty, also only with --force when the file still says something; "
                 "no other file is deleted. "
                 "App Review Information (contact, demo account name, notes) isn't pulled unless you ask: "
                 "--app-review-info writes it to metadata/review.json, and from then on each pull keeps that file up "
                 "to date.");
}

} // namespace morvu::commands::metadata::pull
