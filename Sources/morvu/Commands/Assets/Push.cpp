// morvu assets push: signs in, finds the version being prepared, narrows to the languages and
// displays asked for, has the repo's asset sets measured against Apple's displays, and runs the
// asset push step inside a step report.
#include "morvu/Commands/Assets/Push.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetPush.h"
#include "MorvuCLI/Assets/PushSelection.h"
#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Steps.h"
#include "MorvuCLI/Versions/VersionAddress.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::assets::push {

using Kinds = std::vector<AssetKind>;

// Fields are bound in add and read in run; locales and displays hold the raw flag values until
// split runs.
struct Push : Command {
    Kinds kinds;
    VersionTargetOptions version;
    std::vector<std::string> locales;
    std::vector<std::string> displays;
    ChangeOptions options;

    explicit Push(Kinds chosen) : kinds(std::move(chosen)) {}

    void add(CLI::App& cli) {
        version.add(cli);
        // Each occurrence takes one value; comma lists within it are broken up later by split.
        cli.add_option("--locale", locales,
                       "Only these languages, as en-US, several with commas (en-US,de-DE) or the flag again.")
            ->option_text("<locale>")
            ->allow_extra_args(false);
        cli.add_option("--display", displays,
                       "Only these displays, as iPhone Duo or IPHONE_DUO_PROFILE, several with commas or the flag "
                       "again.")
            ->option_text("<display>")
            ->allow_extra_args(false);
        options.add(cli);
    }

    // Flattens the raw values, each broken into pieces by CLI::listed, into one list in the order
    // given; for example `--locale en-US,de-DE --locale fr-FR` gives three locales.
    static std::vector<std::string> split(const std::vector<std::string>& values) {
        std::vector<std::string> out;
        for (const auto& value : values)
            for (auto& piece : CLI::listed(value)) out.push_back(std::move(piece));
        return out;
    }

    // Where the repo keeps the chosen kinds, for the refusal when it holds none.
    std::string folders() const {
        // Expects at least one kind. With two or more it names the four folders; with one it names
        // that kind's folder, e.g. `metadata/header/<locale>/<display>/`.
        if (kinds.size() >= 2) return "metadata/screenshots/, previews/, header/ and search-results/, each <locale>/<display>/";
        return AssetKinds::pullFolder(kinds.front()) + "/<locale>/<display>/";
    }

    void run() override {
        const auto client = Client::signedIn();
        // `false`, unlike pull's `true`, so pushing does not fall back on the live version.
        const auto [appId, pushed] = version.resolve(client, false);
        const std::string words = AssetKinds::words(kinds);

        // No folder is read for a version whose assets can't change any more.
        if (!pushed.editable)
            throw CLIError(CLIError::Kind::failed, Format::version(pushed.platform, pushed.version, std::nullopt) +
                                                       " is " + Format::storeState(pushed.state) + ": its " + words +
                                                       " can't change.");

        // The project root is found from the current directory; the selection reads the asset
        // folders from there.
        const auto root = Project::root(std::filesystem::current_path());
        // Matches the repo's files for the chosen kinds, locales and displays against Apple's
        // displays for this platform.
        const auto selection =
            PushSelection::of(client, appId, root, pushed.platform, kinds, split(locales), split(displays));
        // Notes are shown before anything else, including the refusal below, each prefixed with a
        // middle dot.
        for (const auto& note : selection.notes) options.say("\u00B7 " + note);
        // Refuses only when no set survives the selection, and names the folders where the chosen
        // kinds are kept.
        if (selection.sets.empty())
            throw CLIError(CLIError::Kind::notFound, "No " + Format::platform(pushed.platform) + " " + words +
                                                         " in the repo: morvu keeps them in " + folders() + ".");

        // With --dry-run the Steps object is created in dry-run mode, and finish reports once
        // AssetPush has recorded its work.
        Steps steps(options, options.dryRun);
        AssetPush::assets(VersionAddress{client, appId, pushed}, selection.sets, steps);
        steps.finish();
    }
};

void add(CLI::App& parent, Kinds kinds) {
    const std::string words = AssetKinds::words(kinds);
    // The all-kinds push gets one extra sentence; the rest of the text is the same for every kind.
    std::string discussion = "A file App Store Connect has already, the same file in any language or display, isn't "
                             "sent again; the bytes go straight to Apple, never through morvu. ";
    if (kinds.size() >= 2) discussion += "Every kind goes as one change. ";
    discussion += "A video is shown once Apple has processed it.";
    // `words` was taken above because `kinds` is moved into the Push here.
    auto push = std::make_shared<Push>(std::move(kinds));
    CLI::App* node = addCommand(parent,
                                "push",
                                "Send the repo's " + words +
                                    " to a version, every language at once: each display shows the folder's, in its "
                                    "order.",
                                push);
    push->add(*node);
    node->footer(discussion);
}

} // namespace morvu::commands::assets::push
