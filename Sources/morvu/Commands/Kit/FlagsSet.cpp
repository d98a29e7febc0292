/*
 * Sets what a flag serves. On the App Store that is a value, optionally to a percentage of users.
 * In TestFlight it is either a value or --same, which takes the App Store's value. Validation at
 * parse time fixes which options may go together. run relies on that: whenever --testflight is
 * absent, a value is present.
 */
#include "morvu/Commands/Kit/FlagsSet.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Format/JSONValue.h"
#include "MorvuCLI/Kit/FlagBodies.h"
#include "MorvuCLI/Kit/FlagDoneText.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Kit/FlagTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::set {

struct SetValue : Command {
    FlagTarget flag;
    std::optional<std::string> value;
    std::optional<std::int64_t> percent;
    bool testflight = false;
    bool same = false;
    bool text = false;
    ChangeOptions options;

    void add(CLI::App& cli) {
        flag.add(cli);
        cli.add_option("value", value, "on, off, a number, JSON, or text.");
        cli.add_option("--percent", percent, "The share of users who get the value, 0 to 100.")->option_text("<percent>");
        cli.add_flag("--testflight", testflight, "TestFlight's value, not the App Store's.");
        cli.add_flag("--same", same, "With --testflight: the App Store's value, as it is.");
        cli.add_flag("--text", text, "Take the value as text, whatever it looks like.");
        options.add(cli);
        addValidation(cli, [this] {
            if (same && !testflight) throw CLI::ValidationError("--same is TestFlight's: add --testflight.");
            if (testflight && percent) throw CLI::ValidationError("TestFlight takes a value, never a percentage.");
            // With --testflight exactly one of a value and --same is needed: giving both, or
            // neither, is refused.
            if (testflight && value.has_value() == same) throw CLI::ValidationError("Give a value, or --same, but not both.");
            // This guarantees that typed holds a value on the App Store branch of run.
            if (!testflight && !value) throw CLI::ValidationError("Give a value.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        std::optional<JSONValue> typed;
        // --text keeps the value as a string whatever it looks like. Without it, the value is read
        // by how it looks: on, off, a number, JSON or text.
        if (value) typed = JSONValue::parse(*value, text);

        Change change;
        change.method = "PUT";
        if (testflight) {
            std::optional<Serve> serve;
            // With --same there is no value, so serve stays empty and FlagBodies::testFlight gets
            // no Serve.
            if (typed) serve = Serve{*typed, std::nullopt, std::nullopt};
            change.body = FlagBodies::testFlight(serve);
            change.path = flag.path(client, "/testflight");
        } else {
            // Dereferencing typed is sound here because validation requires a value without
            // --testflight. percent may be absent, which serves the value to everyone.
            change.body = Serve{*typed, percent, std::nullopt}.encode();
            change.path = flag.path(client, "/appstore");
        }
        // For TestFlight the done text gets no percent. Validation already refuses one there, so
        // this only passes nullopt outright.
        change.done = MorvuKitText::flagSet(flag.key, typed, testflight ? std::nullopt : percent, testflight);
        options.change(client, change);
    }
};

Subcommand add(CLI::App& flags) {
    auto set = std::make_shared<SetValue>();
    CLI::App* node = addCommand(flags, "set",
                                "What a flag serves on the App Store, a value to a share of users, or with --testflight "
                                "in TestFlight. Waits for your approval when it reaches more users.",
                                set);
    set->add(*node);
    return {node, set};
}

} // namespace morvu::commands::kit::flags::set
