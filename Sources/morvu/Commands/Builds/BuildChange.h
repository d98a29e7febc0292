#pragma once
// One change to one build (expire, compliance, submit): the build is looked up first, and nothing
// is sent when it can't be.
#include <string>

#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::builds {

struct BuildChange : Command {
    BuildTargetOptions target;
    ChangeOptions options;

    void add(CLI::App& cli);

    // The path after the build's own, and the done line for the build's name.
    virtual std::string path(std::int64_t appId, const std::string& buildId) const = 0;
    virtual std::string done(const std::string& name, const ManagedBuild& build) const = 0;

    void run() override;
};

} // namespace morvu::commands::builds
