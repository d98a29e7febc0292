#pragma once
// The client side of the service's long polls, and the outage rule every wait shares.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu {

// The shape of a long-poll answer: a cursor to send back as "since", and, for answers that
// carry it, how many seconds the service waits between its own checks.
template <class T>
concept WaitAnswer = requires(const T& answer) {
    { answer.cursor } -> std::convertible_to<std::string>;
};

// The answer's `polling`, or nothing for an answer record that has no such field.
template <WaitAnswer T> std::optional<std::int64_t> pollingOf(const T& answer) {
    if constexpr (requires { answer.polling; }) {
        return answer.polling;
    } else {
        return std::nullopt;
    }
}

} // namespace morvu

namespace morvu::Waiting {

// How long to wait before trying again while the service is out of reach.
inline constexpr std::chrono::seconds retryPause{10};

// The least time between the starts of two asks of a wait path. The service holds an ask until
// something changes, so normally this costs nothing; it keeps a service that answers at once
// from turning a wait into a stream of requests.
inline constexpr std::chrono::seconds askGap{2};

namespace detail {
// Waits one retry pause with the spinner turning.
void pause();
// Waits until `askGap` has passed since the previous ask began (never past `deadline`), then
// notes that an ask begins now.
void spaceAsk(Clock::Moment deadline);
// Says once per run, on standard error, that the service checks Apple every `polling` seconds.
void notePolling(std::optional<std::int64_t> polling);
// Lets the next polling interval be said again (for tests).
void forgetPollingNotice();
} // namespace detail

// "The time ran out with it still on its way. …" (pending, exit 10).
CLIError ranOut();

// A --timeout of `minutes` in seconds, or nothing when that does not fit 64 bits.
std::optional<std::int64_t> timeoutSeconds(std::int64_t minutes);
// The moment `seconds` from now: now itself for none or fewer (one ask, then the time is up),
// and the clock's last moment for more than it can hold, which no wait outlives anyway.
Clock::Moment deadlineAfter(std::int64_t seconds);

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

// One ask of a long-poll path: GET `path` with "since" when given ("now" takes a cursor for the
// present moment). Only an ask with a real cursor rides out an unreachable service (see `held`);
// one without a cursor or with "now" fails at once, since no wait has begun. The caller loops,
// sending each answer's cursor back.
template <WaitAnswer A>
Response<A> next(const Client& client, std::string_view path, const std::optional<std::string>& since,
                 Clock::Moment deadline) {
    const bool retrying = since && *since != "now";
    Query query;
    if (since) query.push_back({"since", *since});
    Response<A> response = held(deadline, retrying, [&] {
        detail::spaceAsk(deadline);
        return client.get<A>(path, query);
    });
    detail::notePolling(pollingOf(response.value));
    return response;
}

} // namespace morvu::Waiting
