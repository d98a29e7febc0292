/*
 * Makes four commands, on, off, pause and resume, from one Switch type and a table of words. Each
 * command posts to the flag's path with its word as the suffix, and takes its done text from that
 * word's function. The table's order is the order in which the commands are added and returned.
 */
#include "morvu/Commands/Kit/FlagsSwitches.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Kit/FlagTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::switches {
namespace {

// The done text of one switch for a key: the key as shown in the sentence, and the key as it is
// for the hint's command (which never names the app).
using Done = std::string (*)(const std::string& key, const std::string& typed);

// One switch command: action is both its subcommand name and its path suffix, and done builds its
// message.
struct Switch : Command {
    std::string action;
    Done done;
    FlagTarget flag;
    ChangeOptions options;

    Switch(std::string action, Done done) : action(std::move(action)), done(done) {}

    void add(CLI::App& cli) {
        flag.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        Change change;
        change.method = "POST";
        change.path = flag.path(client, "/" + action);
        // The first argument is the key made one-line, for the sentence. The second is the raw
        // key, for the Next hint's command.
        change.done = done(Unicode::onOneLine(flag.key), flag.key);
        options.change(client, change);
    }
};

struct Word {
    const char* action;
    const char* about;
    Done done;
};

// Off and pause name their undo in a Next line. On and resume end after the sentence.
const Word words[] = {
    {"on", "Turn a flag back on on the App Store. Waits for your approval.",
     [](const std::string& key, const std::string&) {
         return "\u2713 Turned " + key + " back on: it serves what it did before.";
     }},
    {"off", "Turn a flag off for everyone, TestFlight too, at once: the kill switch.",
     [](const std::string& key, const std::string& typed) {
         // The hint takes the raw key, not the one-line form, so the suggested command names the
         // flag exactly as the service has it.
         return "\u2713 Turned " + key + " off for everyone, TestFlight too.\nNext: morvu " +
                Next::words("kit flags on", {typed});
     }},
    {"pause", "Hold a rollout at its step.",
     [](const std::string& key, const std::string& typed) {
         return "\u2713 Paused " + key + "'s rollout.\nNext: morvu " + Next::words("kit flags resume", {typed});
     }},
    {"resume", "Move a paused rollout on again. Waits for your approval.",
     [](const std::string& key, const std::string&) { return "\u2713 Resumed " + key + "'s rollout."; }},
};

} // namespace

std::vector<Subcommand> add(CLI::App& flags) {
    std::vector<Subcommand> added;
    for (const auto& word : words) {
        // Each word gets its own Switch instance. The shared_ptr stored in the returned Subcommand
        // keeps it alive.
        auto command = std::make_shared<Switch>(word.action, word.done);
        CLI::App* node = addCommand(flags, word.action, word.about, command);
        command->add(*node);
        added.push_back({node, command});
    }
    return added;
}

} // namespace morvu::commands::kit::flags::switches
