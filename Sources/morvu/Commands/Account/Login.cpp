// morvu login: signing in with the morvu app.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Account/SignIn.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Credentials.h"
#include "MorvuCLI/Service/SignedIn.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Account/Scopes.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::account::login {

struct Login : Command {
    std::optional<std::string> scopes;
    GlobalOptions options;

    void run() override {
        // Read first: the sign-in this one replaces, revoked once the new one is kept.
        const std::optional<std::string> older = Credentials::stored();

        DeviceFlow::Request request;
        request.machine = CLI::machine();
        // A value left out keeps the request's default scopes. A bad value has already been
        // refused by the validation added below.
        if (scopes) request.scopes = SignIn::scopes(*scopes);

        // The new token is saved through the callback inside SignIn::run. If run throws, nothing
        // below runs and the older sign-in is not revoked.
        auto approved = SignIn::run(request, options, [](const SignedIn& made) { Credentials::save(made.token); });
        const SignedIn& made = approved.signedIn;

        // Skipped when the service returned the same token, since revoking it would cancel the
        // sign-in just saved.
        if (older && *older != made.token) revoke(clientWith(*older));
        // The new sign-in is saved anyway; the message only warns that the environment token takes
        // precedence while it is set.
        if (Credentials::isFromEnvironment())
            Console::error("MORVU_TOKEN is set, so commands keep using it rather than this sign-in.");

        if (options.json()) {
            // The answer as the service sent it, without the token.
            printLine(Format::json(approved.body, std::string_view("token")));
            return;
        }
        const TextStyle style = TextStyle::current();
        // A grant with no app list covers every app; a list is counted, in singular or plural, by
        // its size.
        std::string coverage = made.grant.appIds
                                   ? Format::count(static_cast<std::int64_t>(made.grant.appIds->size()), "app", "apps")
                                   : "every app";
        std::string line = "✓ Signed in";
        // The email goes through onOneLine, so a line break in the service's text cannot split the
        // printed line.
        if (made.email) line += " as " + Unicode::onOneLine(*made.email);
        line += " " + style.dim("(" + coverage + ")");
        printLine(style.line(line));
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Login>();
    auto* app = addCommand(root, "login", "Sign in to morvu, approved in the morvu app.", command);
    app->footer("Prints a code, a link and, in a terminal, the link as a QR code: scan it with your phone or open the "
                "link to approve in the morvu app, or type the code in its Settings → Agents → Approve a Code. The app "
                "confirms it's you (Face ID, Touch ID or the passcode) before it approves. The token is kept in the "
                "Keychain; MORVU_TOKEN, when set, is used instead.");
    app->add_option("--scopes", command->scopes,
                    "Which permissions to ask for, comma-separated: " + SignIn::scopeKeys() +
                        "; all of them when left out. The morvu app's approval screen lists only those asked for, some "
                        "(such as sales) unticked to start with, and you choose there. One not asked for can't be "
                        "allowed.")
        ->option_text("<scopes>");
    command->options.add(*app);
    // Checks --scopes during parsing, so a refusal is a parser error (exit 2) and is not raised
    // inside run.
    addValidation(*app, [command] {
        if (command->scopes) checkScopes(*command->scopes);
    });
}

} // namespace morvu::commands::account::login
