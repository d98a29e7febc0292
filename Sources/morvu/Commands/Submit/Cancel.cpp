/*
 * Implements `submit cancel`: picks one store version and posts its cancel path as a change. With
 * a version given, that version must exist on the chosen platform; without one, the first listed
 * version on the platform that is in review or whose state ends in "rejected" is taken. The
 * success message carries a Next hint to submit the same version again once it's changed.
 */
#include "morvu/Commands/Submit/Cancel.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionsPaths.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::submit::cancel {

using Kind = CLIError::Kind;

struct Cancel : Command {
    VersionTargetOptions version;
    ChangeOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = version.target.resolve(client);
        const auto answer = storeVersions(client, appId);
        const std::string word = version.platformWord();

        std::optional<StoreVersion> chosen;
        if (version.version) {
            // A missing version is notFound; no state check follows, so any version that exists is
            // posted for cancelling.
            chosen = answer.value.version(*version.version, word);
            if (!chosen)
                throw CLIError(Kind::notFound,
                               "App Store Connect has no " + Format::version(word, *version.version, std::nullopt) + ".");
        } else {
            // Only the first match in the listing's order is taken; a state ending in "rejected"
            // qualifies even when the version isn't in review.
            for (const auto& listed : answer.value.versions)
                if (listed.platform == word && (listed.inReview || listed.state.ends_with("rejected"))) {
                    chosen = listed;
                    break;
                }
            if (!chosen) throw CLIError(Kind::notFound, "No " + Format::platform(word) + " version is with App Review.");
        }

        const std::string name = Format::version(chosen->platform, chosen->version, std::nullopt);
        const std::string done =
            "\u2713 Took " + name + " back from App Review." +
            Next::hint("\nNext: ", command(version.target, Next::words("submit", {chosen->version}), chosen->platform),
                       ", once it's changed");
        Change change;
        change.method = "POST";
        change.path = VersionsPaths::cancel(appId, chosen->versionId);
        change.done = done;
        options.change(client, change);
    }
};

// The command object goes back paired with its node, for the submit family to hold with its other
// subcommands.
Subcommand add(CLI::App& submit) {
    auto cancel = std::make_shared<Cancel>();
    CLI::App* node =
        addCommand(submit, "cancel", "Take a version back from App Review, to change it and submit it again.", cancel);
    cancel->add(*node);
    return {node, cancel};
}

} // namespace morvu::commands::submit::cancel
