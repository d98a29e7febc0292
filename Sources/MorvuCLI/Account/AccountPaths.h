#pragma once
// The service paths of signing in and of the account.
#include <string>

namespace morvu::AccountPaths {

// "/v1/auth/device": starts a sign-in.
std::string device();
// "/v1/auth/token": polled until the sign-in is approved.
std::string token();
// "/v1/me": the account of the current sign-in.
std::string me();

} // namespace morvu::AccountPaths
