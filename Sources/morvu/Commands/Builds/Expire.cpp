/*
 * Expire fills in the two parts that differ for this change, the service path that expires a build
 * and the confirmation built from the build's name, and leaves the rest of the flow to BuildChange
 * through those overrides. add makes one shared command, registers it as `expire` under builds,
 * then has it declare its options on the new node.
 */
#include "morvu/Commands/Builds/Expire.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildChange.h"

namespace morvu::commands::builds::expire {

struct Expire : BuildChange {
    std::string path(std::int64_t appId, const std::string& buildId) const override {
        return TestFlightPaths::expire(appId, buildId);
    }
    std::string done(const std::string& name, const ManagedBuild&) const override {
        return BuildActions::expired(name);
    }
};

void add(CLI::App& builds) {
    auto command = std::make_shared<Expire>();
    CLI::App* node = addCommand(builds, "expire",
                                "Expire a build: testers can't install it any more, nor open it. Can't be undone, so "
                                "it waits for your approval.",
                                command);
    // Options are declared only after addCommand returns, because they go on the node it creates.
    command->add(*node);
}

} // namespace morvu::commands::builds::expire
