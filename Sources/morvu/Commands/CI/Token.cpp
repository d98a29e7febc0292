// morvu ci token: a sign-in for one app, made for a CI service and put where CI reads it, never printed.
#include "morvu/Commands/CI/Token.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Account/Clipboard.h"
#include "MorvuCLI/Account/SignIn.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Credentials.h"
#include "MorvuCLI/Store/PrivateFile.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Account/Scopes.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::ci::token {

struct CIToken : Command {
    std::string scopes;
    std::string name = "CI";
    std::optional<std::string> githubRepo;
    std::optional<std::string> file;
    bool force = false;
    bool copy = false;
    std::string secret = "MORVU_TOKEN";
    AppOption target;
    GlobalOptions options;

    void validate() const {
        int places = (githubRepo ? 1 : 0) + (file ? 1 : 0) + (copy ? 1 : 0);
        if (places != 1)
            throw CLI::ValidationError("Say where it goes: --github owner/repo, --file, or --copy. It's never printed.");
        account::checkScopes(scopes);
    }

    void run() override {
        // A taken path fails before anything is asked of the service, so no token is made for nothing.
        if (file) PrivateFile::checkFree(*file, force);
        Client client = Client::signedIn();
        DeviceFlow::Request request;
        request.ciApp = target.resolve(client);
        request.scopes = SignIn::scopes(scopes);
        request.machine = name;
        SignIn::run(request, options, [this](const SignedIn& made) { keep(made.token); });
    }

    // Puts the token in the one place the options name, and says so. The token only ever travels on
    // another program's standard input or into a file of the user's own.
    void keep(const std::string& token) const {
        // CI reads the token back from MORVU_TOKEN, which is trimmed and must travel in a header:
        // a token that wouldn't come back as itself is a broken answer, and is kept nowhere.
        if (token.empty() || Credentials::trimmed(token) != token || !Credentials::sendable(token))
            throw Client::unexpected();
        const TextStyle style = TextStyle::current();
        if (githubRepo) {
            std::vector<std::string> arguments{"gh", "secret", "set", secret};
            if (!githubRepo->empty()) {
                arguments.push_back("--repo");
                arguments.push_back(*githubRepo);
            }
            SignIn::handOver(arguments, token);
            options.say("✓ Kept the token as " + secret + " in " + (githubRepo->empty() ? "this repo" : *githubRepo) +
                        "'s GitHub secrets.\n" +
                        style.dim("  It's never printed. Revoke it in the morvu app's Settings → Agents."));
        } else if (file) {
            PrivateFile::write(token, *file, force);
            options.say("✓ Wrote the token to " + *file + ", readable only by you.\n" +
                        style.dim("  Put it in CI's secrets as " + secret + ", then delete the file."));
        } else {
            Clipboard::copy(token);
            options.say("✓ Copied the token.\n" + style.dim("  Paste it into your CI service's secrets as " + secret + "."));
        }
    }
};

void add(CLI::App& ci) {
    auto command = std::make_shared<CIToken>();
    auto* app = addCommand(ci, "token",
                           "Make a CI token for one app, approved in the morvu app, and put it where CI reads it.",
                           command);
    app->footer("The token is never printed: it goes to a GitHub repo's secrets (with GitHub's gh), a file only you can "
                "read, or the clipboard, for a CI service's settings. CI reads it as MORVU_TOKEN. Like any sign-in "
                "it's listed in the morvu app's Settings → Agents, where revoking it ends it at once, and it waits for "
                "approval as you pick there.");
    app->add_option("--scopes", command->scopes, "What it may do, comma-separated: " + SignIn::scopeKeys() + ".")
        ->required()
        ->option_text("<scopes>");
    valueNamed(app->add_option("--name", command->name, "Its name in the morvu app.")->capture_default_str(), "name");
    app->add_option("--github", command->githubRepo,
                    "A GitHub repo (owner/name) to keep it in as a secret, with gh; this repo's when given as \"\".")
        ->option_text("<github>");
    Completion::files(
        app->add_option("--file", command->file, "A file to write it to, only you can read.")->option_text("<file>"));
    app->add_flag("--force", command->force, "Write over a --file that's already there.");
    app->add_flag("--copy", command->copy, "Copy it to the clipboard, to paste into a CI service's settings.");
    valueNamed(app->add_option("--secret", command->secret, "The secret's name.")->capture_default_str(), "secret");
    command->target.add(*app);
    command->options.add(*app);
    addValidation(*app, [command] { command->validate(); });
}

} // namespace morvu::commands::ci::token
