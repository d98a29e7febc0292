/*
 * Removes one unfinished upload of a build, after approval. add declares the build reference, an
 * optional upload ID, the platform, the app and the change options, and refuses at parse time a
 * reference with no number in it. run asks the service for the unfinished uploads of that number,
 * lets BuildActions::uploadToRemove choose one from the full reference, the platform, the upload
 * ID and the current time, then hands a POST removal with its confirmation to options.change.
 */
#include "morvu/Commands/Builds/Remove.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::builds::remove {

struct Remove : Command {
    std::string build;
    std::optional<std::string> upload;
    std::optional<BuildPlatform> platform;
    AppOption app;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("build", build, "The build: its number (45), or version and number (\"1.2 (45)\").")->required();
        cli.add_option("--upload", upload, "Which upload, by the ID listed where a build has several.")
            ->option_text("<id>");
        addBuildPlatform(cli, platform, buildPlatformHelp);
        app.add(cli);
        options.add(cli);
        // This check runs at parse time, before run, which is why run dereferences
        // reference.number without testing it.
        addValidation(cli, [this] {
            // Both "45" and "1.2 (45)" carry a number; a reference that yields none is refused
            // here with the accepted forms.
            if (!BuildReference(build).number)
                throw CLI::ValidationError("Name the build by its number (45), or version and number (\"1.2 (45)\").");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const BuildReference reference(build);
        // The query filters by number only; the full reference, version included, goes on to
        // uploadToRemove below.
        const auto answer = client.get<UnfinishedUploads>(TestFlightPaths::uploads(appId),
                                                          {{"build", *reference.number}});
        // When several uploads match, choosing among them is left to uploadToRemove, which also
        // gets --upload; answer outlives every use of chosen in this method.
        const auto& chosen =
            BuildActions::uploadToRemove(answer.value.uploads, reference, platformWord(platform), upload, Clock::now());

        Change change;
        change.method = "POST";
        change.path = TestFlightPaths::uploadRemoval(appId, chosen.uploadId);
        // The body names the chosen upload's platform, version and build, with the version
        // unwrapped, alongside the removal path that carries its upload ID.
        change.body = encodeFields(UploadNamed{chosen.platform, *chosen.version, chosen.build});
        // The confirmation is built now but shown only once options.change has sent the removal.
        change.done = "\u2713 Removed the unfinished upload of " +
                      TestFlightText::version(chosen.platform, chosen.version, chosen.build, TextStyle::current()) +
                      ".";
        // Sending, approval and the output form are all left to ChangeOptions.
        options.change(client, change);
    }
};

void add(CLI::App& builds) {
    auto remove = std::make_shared<Remove>();
    CLI::App* node = addCommand(
        builds, "remove",
        "Remove an unfinished upload: one Apple never got the whole file of. Can't be undone, so it waits for your "
        "approval.",
        remove);
    remove->add(*node);
    node->footer("An upload stopped part way stays at Apple waiting for its file, though it never becomes a "
                 "build, and morvu builds lists it only for its first half hour. Named by its build, the one "
                 "unfinished upload of it is removed; where there are several, it lists them, and --upload "
                 "names one.");
}

} // namespace morvu::commands::builds::remove
