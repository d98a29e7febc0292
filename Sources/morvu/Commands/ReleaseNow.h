#pragma once
// `release now` and `release phased`: the commands that reach users, under the `release` group.

namespace CLI {
class App;
}

namespace morvu {

void addReleaseNow(CLI::App& release);
void addReleasePhased(CLI::App& release);

} // namespace morvu
