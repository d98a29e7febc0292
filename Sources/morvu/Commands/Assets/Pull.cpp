// morvu assets pull: signs in, finds the version (the live one when none is being prepared), and
// has the library bring its assets into the repo; prints the report for people or as JSON.
#include "morvu/Commands/Assets/Pull.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetPull.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::assets::pull {

using Kinds = std::vector<AssetKind>;

// Its fields are filled by CLI11 through the bindings made in add, and run reads them afterwards.
struct Pull : Command {
    Kinds kinds;
    VersionTargetOptions version;
    bool force = false;
    GlobalOptions options;

    // The kinds are fixed here: every kind under `assets`, a single kind in a kind group.
    explicit Pull(Kinds chosen) : kinds(std::move(chosen)) {}

    void add(CLI::App& cli) {
        version.add(cli);
        cli.add_flag("--force", force, "Write over display folders that have other files in them.");
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        // The `true` here, against push's `false`, is what lets pull take the live version when
        // none is being prepared.
        auto [appId, pulled] = version.resolve(client, true);

        AssetPull::Request request;
        request.appId = appId;
        request.version = pulled;
        request.kinds = kinds;
        request.force = force;
        // The current directory at run time, where AssetPull looks for the repo's folders.
        request.workingFolder = std::filesystem::current_path();
        const auto outcome = AssetPull::pull(client, request, options);

        // JSON mode prints only the compact report and returns before the human lines.
        if (options.json()) {
            printLine(Format::json(JsonText::compact(outcome.report.json())));
            return;
        }
        // The human answer is built from the outcome, the version pulled and the kinds asked for.
        for (const auto& line : AssetPull::answer(outcome, pulled, kinds, TextStyle::current())) printLine(line);
    }
};

// The footer for each `pull` node, shared by the all-kinds and single-kind forms.
const char* discussion =
    "Each language's displays go in metadata/<kind>/<locale>/<display>/ as 01.jpg, 02.jpg… (a video as it comes) in "
    "App Store Connect's order: the folder the repo has for the display already, else one named as App Store "
    "Connect names it (iPhone 6.9), or as Apple's placement group after morvu config screenshot-folders ids. The "
    "repo's display folders named the other way are renamed first, or merged into the one already so named, never "
    "writing over a different file, which is left where it was and said; and each kind's pulled.json says which of "
    "Apple's assets each file is, so pushing them back sends nothing: commit it with them. A video's poster frame "
    "goes in its kind's frames.json. A display folder with other files in it is only written over with --force.";

void add(CLI::App& parent, Kinds kinds) {
    // Computed before `kinds` is moved into the Pull on the next line; reading it after the move
    // would see a moved-from vector.
    const std::string words = AssetKinds::words(kinds);
    auto pull = std::make_shared<Pull>(std::move(kinds));
    CLI::App* node = addCommand(parent, "pull",
                                "Download a version's " + words +
                                    " from App Store Connect into the repo, each display's in its order.",
                                pull);
    // Binds the Pull's options to its own node, so each `pull` keeps separate state.
    pull->add(*node);
    node->footer(discussion);
}

} // namespace morvu::commands::assets::pull
