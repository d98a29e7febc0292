#pragma once
// Helpers of the second half of `release prepare`: which build What to Test goes to, and the
// suggested next commands.
#include <optional>
#include <string>

#include "MorvuCLI/Release/ReleasePrepare.h"

namespace morvu::Prepare {

// The TestFlight build What to Test is set on: Apple's ID of it, and the number people read.
struct TestBuild {
    std::string buildId;
    std::string number;

    bool operator==(const TestBuild&) const = default;
};

// The build attached in this run, found as "<version> (<name>)" among the app's TestFlight
// builds on the run's platform (the list the build step fetched, else read now, once); without
// an attached build, the version's own build when it has a number. Nothing when there is no such
// build or the name matches none or several. The read's errors pass through unchanged.
std::optional<TestBuild> testBuild(const Settled& run);

// "Next: morvu release check 1.2, then morvu submit 1.2", repeating --platform (unless ios) and
// --app as typed. Every interpolated value is one shell word; nothing when the version or
// platform can't be pasted (Next::canName).
std::string nextLine(const Settled& run);

} // namespace morvu::Prepare
