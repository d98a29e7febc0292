/*
 * Reports the newest build of an app on one platform, for scripts. target reads the platform word
 * and the builds listing through the signed-in client, newest picks one build from that listing
 * for the platform, and output emits it either as JSON fields or as styled text from
 * TestFlightText::latest.
 */
#include "morvu/Commands/Builds/Latest.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::builds::latest {

struct Latest : Command {
    PlatformBuildsOptions target;
    GlobalOptions output;

    void add(CLI::App& cli) {
        target.add(cli);
        output.add(cli);
    }

    void run() override {
        const auto [platformWord, answer] = target.read(Client::signedIn());
        const auto build = newest(answer.builds, platformWord);
        // No build on that platform is a notFound error rather than empty output, so a script gets
        // a failure it can test for instead of blank fields.
        if (!build) throw CLIError(CLIError::Kind::notFound, "No " + Format::platform(platformWord) + " builds yet.");
        Json fields = {{"buildId", build->buildId}, {"number", build->number}, {"state", build->state}};
        // The version is optional on a build, so the key is left out of the JSON when there is
        // none, rather than written empty.
        if (build->version) fields["version"] = *build->version;
        output.emit(fields, TestFlightText::latest(*build, TextStyle::current()));
    }
};

void add(CLI::App& builds) {
    auto command = std::make_shared<Latest>();
    CLI::App* node = addCommand(builds, "latest",
                                "The newest build on a platform: its version and number, for scripts.", command);
    command->add(*node);
}

} // namespace morvu::commands::builds::latest
