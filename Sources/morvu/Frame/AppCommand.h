#pragma once
// A command about one app that takes no options but the app and its output: `--app`, then
// `GlobalOptions` or `TableOptions`. It shows something of the app's own, so the app is all it
// needs to be told.
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu {

template <class Output>
struct AppCommand : Command {
    AppOption target;
    Output options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }
};

} // namespace morvu
