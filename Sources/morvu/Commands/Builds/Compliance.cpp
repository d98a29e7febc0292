/*
 * Defines the compliance command as a build change that posts to the build's compliance path and
 * reports the declaration through BuildActions::declared. It registers the command under the
 * builds family with a footer for apps whose encryption needs documents.
 */
#include "morvu/Commands/Builds/Compliance.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildChange.h"

namespace morvu::commands::builds::compliance {

struct Compliance : BuildChange {
    std::string path(std::int64_t appId, const std::string& buildId) const override {
        return TestFlightPaths::compliance(appId, buildId);
    }
    std::string done(const std::string& name, const ManagedBuild& build) const override {
        return BuildActions::declared(name, build);
    }
};

void add(CLI::App& builds) {
    auto compliance = std::make_shared<Compliance>();
    CLI::App* node = addCommand(
        builds, "compliance",
        "Answer a build's export compliance: it uses no encryption that needs documents, so testers can have it.",
        compliance);
    // The options are added on the node only after addCommand creates it, and the footer follows
    // on that same node.
    compliance->add(*node);
    node->footer("An app that does use such encryption answers in App Store Connect, with its documents.");
}

} // namespace morvu::commands::builds::compliance
