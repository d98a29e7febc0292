#pragma once
// What the sign-in commands (login, ci token) share beyond the library's SignIn.
#include <string>

namespace morvu::commands::account {

// Checks a --scopes value with SignIn::scopes, its refusal reported by the parser (exit 2).
void checkScopes(const std::string& text);

} // namespace morvu::commands::account
