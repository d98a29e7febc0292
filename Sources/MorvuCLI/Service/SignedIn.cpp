#include "MorvuCLI/Service/SignedIn.h"

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Service/Credentials.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu {

Client Client::signedIn() {
    auto current = Credentials::current();
    if (!current) throw CLIError::signedOut();
    // A token with a line break would end the header early and start another; it is refused
    // before any request instead of being sent.
    if (!Credentials::sendable(current->token)) {
        if (current->source == Credentials::Source::environment)
            throw CLIError(CLIError::Kind::signedOut,
                           "MORVU_TOKEN holds a line break or a control character, so it isn't sent. Set it to the "
                           "token alone.");
        throw CLIError(CLIError::Kind::signedOut, "The token kept in the Keychain holds a line break or a control "
                                                  "character, so it isn't sent. Run morvu login again.");
    }
    return clientWith(std::move(current->token));
}

Client signedOutClient() { return Client{std::nullopt, CLI::baseURL()}; }

Client clientWith(std::string token) { return Client{std::move(token), CLI::baseURL()}; }

void revoke(const Client& client) noexcept {
    if (client.token && !Credentials::sendable(*client.token)) return;
    try {
        client.post(ServicePaths::logout());
    } catch (...) {
        // The sign-in may already be gone, or the service out of reach: nothing to report.
    }
}

} // namespace morvu
