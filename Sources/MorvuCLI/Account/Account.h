#pragma once
// The service's sign-in and account answers: the two answers of a device-flow sign-in, the
// finished sign-in, what a sign-in may do, and the account with its call quota.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// The answer to POST /v1/auth/device, which starts a sign-in.
struct DeviceStart {
    std::string deviceCode;              // sent back while polling
    std::string userCode;                // the code the user may type in the morvu app
    std::string verificationUriComplete; // the approval link, code included
    std::int64_t expiresIn = 0;          // seconds the codes live
    std::int64_t interval = 0;           // seconds between polls

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"deviceCode", &DeviceStart::deviceCode},
            Field{"userCode", &DeviceStart::userCode},
            Field{"verificationUriComplete", &DeviceStart::verificationUriComplete},
            Field{"expiresIn", &DeviceStart::expiresIn},
            Field{"interval", &DeviceStart::interval},
        };
    }
    // Written from the field list.
    Json encode() const { return encodeFields(*this); }
};

// What one sign-in may do.
struct Grant {
    std::string name;
    std::string client;
    std::vector<std::string> scopes;
    std::optional<std::vector<std::int64_t>> appIds; // none: every app of the account
    std::optional<std::string> approvals;            // "every", "auto", else the account's rule

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"name", &Grant::name},
            Field{"client", &Grant::client},
            Field{"scopes", &Grant::scopes},
            Field{"appIds", &Grant::appIds},
            Field{"approvals", &Grant::approvals},
        };
    }
};

// A finished sign-in.
struct SignedIn {
    std::string token;
    Grant grant;
    std::optional<std::string> email;
};

// The answer to one POST /v1/auth/token poll.
struct DevicePoll {
    std::optional<std::string> error; // authorization_pending, slow_down, access_denied, expired_token, …
    std::optional<std::string> token;
    std::optional<Grant> grant;
    std::optional<std::string> email;

    // The finished sign-in, present exactly when both the token and the grant are.
    std::optional<SignedIn> signedIn() const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"error", &DevicePoll::error},
            Field{"token", &DevicePoll::token},
            Field{"grant", &DevicePoll::grant},
            Field{"email", &DevicePoll::email},
        };
    }
};

// One counter of the account's calls.
struct QuotaUse {
    std::int64_t used = 0;
    std::int64_t limit = 0;
    std::optional<Moment> resetsAt;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"used", &QuotaUse::used},
            Field{"limit", &QuotaUse::limit},
            Field{"resetsAt", &QuotaUse::resetsAt},
        };
    }
};

struct Quota {
    QuotaUse window; // the current 5-hour window
    QuotaUse week;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"window", &Quota::window},
            Field{"week", &Quota::week},
        };
    }
};

// The answer to GET /v1/me: the account of the current sign-in.
struct Me {
    std::optional<std::string> email;
    Grant grant;
    std::optional<Quota> quota;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"email", &Me::email},
            Field{"grant", &Me::grant},
            Field{"quota", &Me::quota},
        };
    }
    // Written from the field list.
    Json encode() const { return encodeFields(*this); }
};

} // namespace morvu
