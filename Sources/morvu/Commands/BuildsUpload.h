#pragma once
// The builds commands that send a build file to Apple and wait for it: `builds upload` and
// `builds wait`. Added to the builds family by Builds.cpp, each in its place in the help.

namespace CLI {
class App;
}

namespace morvu {

void addBuildUpload(CLI::App& builds);
void addBuildWait(CLI::App& builds);

} // namespace morvu
