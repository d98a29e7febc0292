#pragma once
// The client of the current sign-in (Client::signedIn, declared with Client), and the ending of a
// sign-in on the service.
#include "MorvuCLI/Service/Client.h"

namespace morvu {

// A client that carries no token, for the requests of a sign-in that doesn't exist yet.
Client signedOutClient();

// A client that carries the given token, on the service's base address.
Client clientWith(std::string token);

// Ends the sign-in of the client's token on the service (POST /v1/auth/logout). Whatever happens,
// a refusal or an unreachable service, is passed over. A token that can't travel in a header
// (a line break, a control character) isn't sent at all.
void revoke(const Client& client) noexcept;

} // namespace morvu
