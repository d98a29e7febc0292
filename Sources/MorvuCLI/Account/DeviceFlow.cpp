/*
 * Runs the device-flow sign-in. start sends the request body and decodes the codes. wait runs the
 * polling loop under a spinner until one of four outcomes: a poll that carries a token and grant
 * returns, a denial or expiry throws its own CLIError, and failures that can be retried are kept
 * in `last` until the deadline passes. deadline is shared with the caller that shows the user
 * until when it waits.
 */
#include "MorvuCLI/Account/DeviceFlow.h"

#include <algorithm>
#include <chrono>

#include "MorvuCLI/Account/AccountPaths.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu::DeviceFlow {
namespace {

using std::chrono::seconds;

// Service numbers meet the clock here; anything beyond ten years is taken as ten years, so the
// arithmetic can't overflow.
constexpr std::int64_t longest = std::int64_t{10} * 365 * 24 * 3600;

// The failure thrown when the deadline passes with nothing else to report, or when the service
// says "expired_token".
CLIError expired() {
    return CLIError(CLIError::Kind::failed, "The code expired before it was approved. Run it again for a new one.");
}

Approved polled(const DeviceStart& started, const Client& client) {
    // The deadline is taken again here, a moment after the caller showed its own, so the two can
    // differ by the time in between.
    const Clock::Moment ends = deadline(started, Clock::now());
    // An interval of 0 or less polls every second. Values beyond ten years are cut to ten years.
    std::int64_t interval = std::clamp<std::int64_t>(started.interval, 1, longest);
    const Body body{{"deviceCode", started.deviceCode}};
    auto timeLeft = [&] { return Clock::now() < ends; };

    // Starts as the expiry message. It is replaced by each unreachable or refused poll, so the
    // newest of those is what is thrown when time runs out.
    CLIError last = expired();
    // Set where a branch already tested the clock, so the top of the loop doesn't test it twice.
    // An unreachable service leaves it false, so the top tests the deadline before the next pause.
    bool checked = false; // whether this round's deadline test was made already
    for (;;) {
        // A negative or zero expiresIn puts the deadline at or before now, so the flow throws the
        // expiry before any poll is sent.
        if (!checked && !timeLeft()) throw last;
        checked = false;
        // Never past the codes' expiry: the last poll comes when they expire, not an interval later.
        Clock::sleep(std::min<std::chrono::milliseconds>(seconds(interval), ends - Clock::now()));

        Exchange answer;
        try {
            // A CLIError from send means the service couldn't be reached. It is kept, and polling
            // goes on.
            answer = client.send("POST", AccountPaths::token(), {}, body);
        } catch (const CLIError& unreachable) {
            last = unreachable;
            continue;
        }

        // A 429 also lengthens every later pause by slowDownSeconds; a 5xx keeps the pace. Either
        // refusal is thrown at once when no time is left.
        if (answer.status == 429 || answer.status >= 500) {
            if (answer.status == 429) interval += slowDownSeconds;
            CLIError refusal = Client::error(answer.status, answer.body);
            if (!timeLeft()) throw refusal;
            last = refusal;
            checked = true;
            continue;
        }
        // 400 is let through because the pending, slow-down, denied and expired answers come with
        // it. Any other status, such as 401 or 404, ends the flow with the client's refusal.
        if (answer.status != 200 && answer.status != 400) throw Client::error(answer.status, answer.body);

        DevicePoll poll;
        try {
            // An answer that isn't JSON or doesn't fit DevicePoll becomes the client's refusal for
            // that status and body, not a decode error.
            poll = Client::decode<DevicePoll>(answer.body);
        } catch (const DecodeError&) {
            throw Client::error(answer.status, answer.body);
        } catch (const Json::exception&) {
            throw Client::error(answer.status, answer.body);
        }
        // A token with its grant finishes the flow, whatever "error" says beside them.
        if (auto signedIn = poll.signedIn()) return Approved{std::move(*signedIn), std::move(answer.body)};

        // An answer with no "error" and no token reads as an empty word and lands on the last
        // throw.
        const std::string word = poll.error.value_or("");
        if (word == "authorization_pending" || word == "slow_down") {
            if (word == "slow_down") interval += slowDownSeconds;
            // When time runs out after a pending answer, an earlier unreachable or refused poll is
            // still the failure reported; if there was none, it is the expiry.
            if (!timeLeft()) throw last;
            checked = true;
            continue;
        }
        if (word == "access_denied")
            throw CLIError(CLIError::Kind::denied, "Denied in the morvu app. Nothing was signed in.");
        if (word == "expired_token") throw expired();
        // Any other word ends the flow; it isn't retried.
        throw CLIError(CLIError::Kind::failed, "morvu no longer knows this sign-in. Run it again.");
    }
}

} // namespace

Clock::Moment deadline(const DeviceStart& started, Clock::Moment now) {
    // The lower bound of -1 keeps a negative span from going further into the past. Any negative
    // expiresIn gives a deadline already passed.
    return now + seconds(std::clamp<std::int64_t>(started.expiresIn, -1, longest));
}

Body Request::encode() const {
    Body body{{"client", client}, {"machine", machine}};
    // An empty scope list is still sent, as []; only a missing one is left out.
    if (scopes) body["scopes"] = *scopes;
    if (ciApp) body["ciApp"] = *ciApp;
    return body;
}

DeviceStart start(const Request& request, const Client& client) {
    // Only the decoded value is kept; the raw answer is dropped.
    return Client::decoded<DeviceStart>(client.send("POST", AccountPaths::device(), {}, request.encode())).value;
}

Approved wait(const DeviceStart& started, const Client& client) {
    // The spinner turns for the whole polling loop, pauses included, and polled's exceptions pass
    // through.
    return Spinner::during([&] { return polled(started, client); });
}

} // namespace morvu::DeviceFlow
