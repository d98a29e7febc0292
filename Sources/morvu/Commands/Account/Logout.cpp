// morvu logout: signing out, the sign-in revoked and forgotten.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Credentials.h"
#include "MorvuCLI/Service/SignedIn.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::account::logout {

// Signs out. With no credentials it only reports so. Otherwise it revokes the current token, then
// removes the sign-in only if it was stored; one from any other source is left for the user to
// unset.
struct Logout : Command {
    GlobalOptions options;

    void run() override {
        auto current = Credentials::current();
        if (!current) {
            options.emit(Json{{"signedOut", false}}, "Not signed in.");
            return;
        }
        // Revocation runs before anything is removed, so the stored copy is dropped only after
        // revoke has returned.
        revoke(clientWith(current->token));
        if (current->source == Credentials::Source::stored) {
            Credentials::remove();
            options.emit(Json{{"signedOut", true}}, "✓ Signed out: morvu revoked this sign-in, and the Keychain forgot it.");
            return;
        }
        std::string text = "✓ Signed out: morvu revoked MORVU_TOKEN's sign-in.\n"
                           "! MORVU_TOKEN still holds the revoked token: remove it.";
        // A stored sign-in can exist beside the environment's token. It was not revoked here, so
        // the user is told how to reach it.
        if (Credentials::stored())
            text += "\n" + TextStyle::current().dim(
                               "  The Keychain's sign-in is still signed in: run morvu logout without MORVU_TOKEN for it.");
        options.emit(Json{{"signedOut", true}, {"removeToken", true}}, text);
    }
};

void add(CLI::App& root) {
    auto command = std::make_shared<Logout>();
    auto* app = addCommand(root, "logout", "Sign out: morvu revokes this sign-in, and the Keychain forgets it.", command);
    command->options.add(*app);
}

} // namespace morvu::commands::account::logout
