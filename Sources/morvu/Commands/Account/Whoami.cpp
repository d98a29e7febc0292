// morvu whoami: who this sign-in is, what it may do, and the calls used.
#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Account/AccountPaths.h"
#include "MorvuCLI/Account/AccountText.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Credentials.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::account::whoami {

// Shows the signed-in account from one GET of AccountPaths::me(). JSON output prints the service's
// body unchanged, with no follow-up commands. Text output is laid out by AccountText, given the
// decoded value, whether the credentials came from the environment, the current style and the
// time.
struct Whoami : Command {
    GlobalOptions options;

    void run() override {
        Client client = Client::signedIn();
        auto me = client.get<Me>(AccountPaths::me());
        if (options.json()) {
            printLine(Format::json(me.body, Next{}));
            return;
        }
        // Clock::now() is read once and handed in, so every line is judged against the same
        // moment.
        for (const auto& line :
             AccountText::whoami(me.value, Credentials::isFromEnvironment(), TextStyle::current(), Clock::now()))
            printLine(line);
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Whoami>();
    auto* app = addCommand(root, "whoami", "Who this sign-in is: the account, what it may do, and the calls used.", command);
    command->options.add(*app);
}

} // namespace morvu::commands::account::whoami
