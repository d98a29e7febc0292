#pragma once
// The builds commands that send a build file to Apple and wait for it: `builds upload` and
// `builds wait`. Added to the builds family by Builds.cpp.

namespace CLI {
class App;
}

namespace morvu {

void addBuildUploads(CLI::App& builds);

} // namespace morvu
