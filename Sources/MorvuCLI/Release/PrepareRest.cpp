#include "MorvuCLI/Release/PrepareRest.h"

#include "MorvuCLI/Assets/AssetPush.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Listing/ListingPush.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "MorvuCLI/Versions/VersionTarget.h"

namespace morvu::Prepare {
namespace prepareRestDetail {

// One PUT per language, in code order (the map's order: plain byte order, so "de-DE" comes
// before "en-GB" and upper case before lower case). Every text is sent on every run: the service
// has no read of What to Test to compare with. A refusal because the sign-in may not do this
// ends What to Test with a skipped step and lets the run go on; anything else ends the run.
void whatToTest(const Settled& run, const RepoListing& repo, Steps& steps) {
    try {
        const auto build = testBuild(run);
        if (!build) return;
        const std::string path = TestFlightPaths::whatToTest(run.appId, build->buildId);
        for (const auto& [locale, text] : repo.testNotes) {
            Body body = Body::object();
            body["locale"] = locale;
            body["text"] = text;
            const std::string what = "build " + build->number + "'s What to Test in " + locale;
            steps.change(run.client, "PUT", path, body, "Set " + what, "set " + what, {});
        }
    } catch (const CLIError& error) {
        if (error.kind() != CLIError::Kind::notAllowed) throw;
        steps.skip("What to Test", error.description());
    }
}

} // namespace prepareRestDetail

std::optional<TestBuild> testBuild(const Settled& run) {
    if (!run.attachedBuild) {
        const auto& own = run.record.build;
        if (!own || !own->number) return std::nullopt;
        return TestBuild{own->buildId, *own->number};
    }
    // The build step's list serves when it has one, so the builds are read at most once a run.
    std::optional<TestFlightBuilds> read;
    if (!run.fetchedBuilds) read = builds(run.client, run.appId).value;
    const TestFlightBuilds& list = run.fetchedBuilds ? *run.fetchedBuilds : *read;
    const BuildReference reference(run.version + " (" + *run.attachedBuild + ")");
    try {
        return TestBuild{reference.find(list.builds, run.platform).buildId, *run.attachedBuild};
    } catch (const CLIError& error) {
        // No build or several by that name: What to Test is left out without a word.
        if (error.kind() == CLIError::Kind::notFound || error.kind() == CLIError::Kind::failed) return std::nullopt;
        throw;
    }
}

std::string nextLine(const Settled& run) {
    // The version goes in as one shell word: a version text is a plain word, and anything else
    // must not turn a suggested command into another one.
    const std::string check = VersionTarget::command(Next::words("release check", {run.version}), run.platform, run.appText);
    const std::string submit = VersionTarget::command(Next::words("submit", {run.version}), run.platform, run.appText);
    return Next::hint("Next: ", check, ", then " + submit);
}

void rest(const Settled& run, Steps& steps) {
    // The version as App Store Connect last listed it: the listing pushes compare the repository
    // with it, not with what this run has just changed.
    const ListingPush push{run.client, run.appId, run.record};
    if (run.repo) {
        push.texts(*run.repo, run.listing, steps);
        push.contentRights(run.repo->contentRights, run.listing, steps);
        push.review(*run.repo, true, run.root, steps);
    }
    if (!run.assetSets.empty()) AssetPush::assets(push, run.assetSets, steps);
    if (run.repo && !run.repo->testNotes.empty()) prepareRestDetail::whatToTest(run, *run.repo, steps);

    if (steps.report.empty()) steps.output.say("\u2713 " + run.label + " already has what the repo says.");
    if (const auto next = nextLine(run); !steps.dryRun && !steps.output.json() && !next.empty()) steps.output.say(next);
    steps.finish();
}

} // namespace morvu::Prepare
