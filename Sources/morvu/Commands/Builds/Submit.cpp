/*
 * Submit fills in the build-change pattern for Beta App Review: the path is the build's review
 * path, and the confirmation comes from BuildActions::submitted, which is given the build as well
 * as its name. add takes whichever family it is handed, so one registration serves both builds and
 * testflight.
 */
#include "morvu/Commands/Builds/Submit.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildChange.h"

namespace morvu::commands::builds::submit {

struct Submit : BuildChange {
    std::string path(std::int64_t appId, const std::string& buildId) const override {
        return TestFlightPaths::buildReview(appId, buildId);
    }
    std::string done(const std::string& name, const ManagedBuild& build) const override {
        return BuildActions::submitted(name, build);
    }
};

void add(CLI::App& family) {
    auto command = std::make_shared<Submit>();
    CLI::App* node = addCommand(family, "submit",
                                "Submit a build to Beta App Review, for external groups. A version's first build "
                                "needs it; Apple approves later ones itself.",
                                command);
    command->add(*node);
}

} // namespace morvu::commands::builds::submit
