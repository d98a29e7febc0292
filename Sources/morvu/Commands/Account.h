#pragma once
// What the sign-in commands share beyond the library's SignIn.
#include <string>

namespace morvu {

// Checks a --scopes value with SignIn::scopes, its refusal reported by the parser (exit 2).
void checkScopes(const std::string& text);

} // namespace morvu
