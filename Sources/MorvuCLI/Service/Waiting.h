#pragma once
#include <chrono>
#include <functional>
#include <type_traits>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"

namespace morvu::Waiting {

// How long to wait before trying again while the service is out of reach.
inline constexpr std::chrono::seconds retryPause{10};

namespace detail {
// Waits one retry pause with the spinner turning.
void pause();
} // namespace detail

// "The time ran out with it still on its way. …" (pending, exit 10).
CLIError ranOut();

// Runs `body`, and while it fails with `unavailable` and `retrying` is true, tries again every
// 10 s as long as the next try would still come strictly before `deadline`; after that the wait
// fails as pending. Any other failure, or `unavailable` without `retrying`, passes unchanged.
template <class Body> decltype(auto) held(Clock::Moment deadline, bool retrying, Body&& body) {
    for (;;) {
        try {
            return std::invoke(body);
        } catch (const CLIError& failure) {
            if (failure.kind() != CLIError::Kind::unavailable || !retrying) throw;
        }
        if (!(Clock::now() + retryPause < deadline)) throw ranOut();
        detail::pause();
    }
}

} // namespace morvu::Waiting
