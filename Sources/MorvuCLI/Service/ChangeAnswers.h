#pragma once
// The service's answers to a change: the change answer itself, the approval request (plan) it
// may hold, and what an applied change made. Only read, never written.
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/ChangeDetails.h"

namespace morvu {

// An approval request in the morvu app for one change.
struct Plan {
    // The states the client tells apart; any other word is an end state named by `error`.
    static constexpr std::string_view waiting = "waiting";
    static constexpr std::string_view applied = "applied";
    static constexpr std::string_view denied = "denied";
    static constexpr std::string_view expired = "expired";

    UUID id;                           // polled at /v1/plans/<id in lower case>
    std::string state;
    Moment expiresAt;                  // when the request lapses if nobody decides it
    std::optional<std::string> error;  // why a decided request did not apply
    std::optional<JobDetails> details; // what the change does

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &Plan::id},
            Field{"state", &Plan::state},
            Field{"expiresAt", &Plan::expiresAt},
            Field{"error", &Plan::error},
            Field{"details", &Plan::details},
        };
    }
};

// The answer to a change request.
struct ChangeAnswer {
    std::optional<Plan> plan;          // present when the change waits for approval
    WhenTrue waits;                    // in a dry run: whether it would wait for approval
    std::optional<JobDetails> details; // the facts of the change, shown in a dry run

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"plan", &ChangeAnswer::plan},
            Field{"waits", &ChangeAnswer::waits},
            Field{"details", &ChangeAnswer::details},
        };
    }
};

// What an applied change made, read again from the raw body of a change's (or its last plan's)
// answer, where "result" stands beside the other members.
template <class T> struct Applied {
    std::optional<T> result;

    static constexpr auto wireFields() { return std::tuple{Field{"result", &Applied::result}}; }
};

} // namespace morvu
