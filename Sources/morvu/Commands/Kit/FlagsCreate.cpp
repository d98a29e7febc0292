/*
 * Creates a flag for an app by posting a body built from the key, an optional lower-cased type, an
 * optional parsed default and a note. Create collects these as options and resolves the app. It
 * then gives ChangeOptions a Change holding the method, path, body and done text, and
 * ChangeOptions carries out the request.
 */
#include "morvu/Commands/Kit/FlagsCreate.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/JSONValue.h"
#include "MorvuCLI/Kit/FlagBodies.h"
#include "MorvuCLI/Kit/FlagDoneText.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::create {

struct Create : Command {
    std::string key;
    std::optional<std::string> type;
    std::optional<std::string> defaultValue;
    std::optional<std::string> note;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("key", key, "The flag's key, as the app's code reads it.")->required();
        cli.add_option("--type", type, "bool (to start with), string, number or json.")->option_text("<type>");
        cli.add_option("--default", defaultValue, "What it serves when it's off, for a typed flag: its code's fallback.")
            ->option_text("<default>");
        cli.add_option("--note", note, "A note for your team.")->option_text("<note>");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The type word goes as typed, lower-cased; the service judges it.
        std::optional<std::string> word;
        // Only the case changes: --type String becomes "string", and any other word is passed
        // along unchanged.
        if (type) word = Unicode::lowered(*type);
        std::optional<JSONValue> typed;
        // The second argument asks for the default as text. With --type string, a default of 42
        // stays the string "42" instead of becoming a number. With no type, the empty optional
        // compares unequal to "string", so the default is read by how it looks.
        if (defaultValue) typed = JSONValue::parse(*defaultValue, word == "string");

        Change change;
        change.method = "POST";
        change.path = KitPaths::flags(appId);
        change.body = FlagBodies::create(key, word, typed, note);
        // The done text uses the same lower-cased word and parsed default that the body sends, so
        // the message matches the request.
        change.done = MorvuKitText::flagMade(key, word, typed);
        options.change(client, change);
    }
};

Subcommand add(CLI::App& flags) {
    auto create = std::make_shared<Create>();
    CLI::App* node = addCommand(flags, "create",
                                "Make a flag in morvu, serving its default to everyone until it's set: create it with "
                                "the code that reads it.",
                                create);
    create->add(*node);
    return {node, create};
}

} // namespace morvu::commands::kit::flags::create
