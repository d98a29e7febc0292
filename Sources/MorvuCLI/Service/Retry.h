#pragma once
// Retries and bounded concurrency for traffic that goes straight to Apple (part uploads, media
// downloads), where nothing on the service's side retries for us.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Service/Http.h"

namespace morvu {

// Runs one HTTP exchange up to three times and gives the first answer with a 2xx status.
// A 4xx answer other than 429 fails at once with `refused(status)`; any other status (0, 1xx,
// 3xx, 429, 5xx) and any thrown error are tried again after a pause of 3 s, then 6 s. The error
// thrown after the last attempt is the one made from that attempt: `refused(status)` for an
// answer, `failed(error)` for a thrown error. Cancelled (from the exchange, or a stop during a
// pause) passes through at once, with neither closure called for it.
Http::Answer retried(const std::function<Http::Answer()>& exchange, const std::function<CLIError(int)>& refused,
                     const std::function<CLIError(const std::exception&)>& failed, std::stop_token stop = {});

namespace detail {
// Runs work(0 … count-1) on at most `limit` threads at a time, handing each finished index to
// `deliver` on the calling thread in the order the work finishes. The first failure (of the
// work or of `deliver`) stops the rest through the stop token, waits for them and is rethrown.
void runFewAtOnce(std::size_t count, std::size_t limit, const std::function<void(std::size_t, std::stop_token)>& work,
                  const std::function<void(std::size_t)>& deliver, std::stop_token outer);
} // namespace detail

// Runs `work(item, stop)` for every item with at most `limit` (at least 1) in flight at once, and
// calls `each(result)` on the calling thread as each one finishes, in the order they finish.
// When a work item or `each` throws, the items still running are asked to stop (their stop
// token), awaited, and their results dropped; then the first error is rethrown. A stop of the
// `stop` token given here reaches every running item.
template <class Item, class Work, class Each>
    requires(!std::is_same_v<std::decay_t<Each>, std::stop_token>)
void fewAtOnce(int limit, const std::vector<Item>& items, Work&& work, Each&& each, std::stop_token stop = {}) {
    using Result = std::invoke_result_t<Work&, const Item&, std::stop_token>;
    std::size_t width = limit < 1 ? 1 : static_cast<std::size_t>(limit);
    if constexpr (std::is_void_v<Result>) {
        detail::runFewAtOnce(
            items.size(), width, [&](std::size_t i, std::stop_token token) { work(items[i], token); },
            [&](std::size_t) { each(); }, stop);
    } else {
        std::vector<std::optional<Result>> results(items.size());
        detail::runFewAtOnce(
            items.size(), width, [&](std::size_t i, std::stop_token token) { results[i].emplace(work(items[i], token)); },
            [&](std::size_t i) {
                Result result = std::move(*results[i]);
                results[i].reset();
                each(std::move(result));
            },
            stop);
    }
}

// The same, collecting the results in the order the work finished.
template <class Item, class Work>
auto fewAtOnce(int limit, const std::vector<Item>& items, Work&& work, std::stop_token stop = {}) {
    using Result = std::invoke_result_t<Work&, const Item&, std::stop_token>;
    if constexpr (std::is_void_v<Result>) {
        fewAtOnce(limit, items, std::forward<Work>(work), [] {}, stop);
    } else {
        std::vector<Result> collected;
        collected.reserve(items.size());
        fewAtOnce(limit, items, std::forward<Work>(work), [&](Result r) { collected.push_back(std::move(r)); }, stop);
        return collected;
    }
}

} // namespace morvu
