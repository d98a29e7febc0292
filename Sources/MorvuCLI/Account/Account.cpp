/*
 * Turns a poll answer into a finished sign-in once both its token and its grant have arrived.
 */
#include "MorvuCLI/Account/Account.h"

namespace morvu {

std::optional<SignedIn> DevicePoll::signedIn() const {
    if (!token || !grant) return std::nullopt;
    return SignedIn{*token, *grant, email};
}

} // namespace morvu
