#pragma once
// `release prepare`: gets one version ready for App Review from the repository, under the
// `release` group.

namespace CLI {
class App;
}

namespace morvu {

void addReleasePrepare(CLI::App& release);

} // namespace morvu
