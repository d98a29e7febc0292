/*
 * Returns the fixed service paths for starting a sign-in, polling it and reading the account.
 */
#include "MorvuCLI/Account/AccountPaths.h"

namespace morvu::AccountPaths {

std::string device() { return "/v1/auth/device"; }

std::string token() { return "/v1/auth/token"; }

std::string me() { return "/v1/me"; }

} // namespace morvu::AccountPaths
