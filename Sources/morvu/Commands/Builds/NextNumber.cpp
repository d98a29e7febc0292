/*
 * Computes the next build number of an app on one platform, for CI to build with. target reads the
 * platform word and every build, run keeps the numbers of builds on that platform, and of the
 * --version given if any, and BuildReference::next derives the successor from them. output emits
 * it as JSON under "number" or as the bare number.
 */
#include "morvu/Commands/Builds/NextNumber.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::builds::nextNumber {

struct NextNumber : Command {
    PlatformBuildsOptions target;
    std::optional<std::string> version;
    GlobalOptions output;

    void add(CLI::App& cli) {
        target.add(cli);
        cli.add_option("--version", version,
                       "Only builds of this version, for an app whose numbers start again with each version.")
            ->option_text("<version>");
        output.add(cli);
    }

    void run() override {
        const auto [platformWord, answer] = target.read(Client::signedIn());
        std::vector<std::string> numbers;
        for (const auto& build : answer.builds) {
            // Builds of other platforms never count, since numbers are tracked per platform.
            if (build.platform != platformWord) continue;
            // With --version, builds of any other version are skipped; without it, every build on
            // the platform counts toward the highest.
            if (version && build.version != version) continue;
            numbers.push_back(build.number);
        }
        const std::string next = BuildReference::next(numbers);
        // The text form is only the number, so a CI step can capture it whole; e.g. numbers 44 and
        // 45 give 46, as the help says.
        output.emit(Json{{"number", next}}, next);
    }
};

void add(CLI::App& builds) {
    auto command = std::make_shared<NextNumber>();
    CLI::App* node = addCommand(builds, "next-number",
                                "The build number after the app's highest on a platform, for CI to build with: 46 "
                                "after 45, 1.0.8 after 1.0.7.",
                                command);
    command->add(*node);
}

} // namespace morvu::commands::builds::nextNumber
