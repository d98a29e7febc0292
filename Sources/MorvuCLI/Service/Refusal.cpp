/*
 * Turns a refused answer from the service (status and body) into a CLIError with a kind and a
 * sentence for the terminal. `Client::error` settles 401 and 426 from the status alone, then reads
 * the body as a `Refusal` and matches the error codes it knows. Next it falls back to the
 * service's own message, and last to wording chosen by status. The helpers build single sentences:
 * `tooOld` for 426, `tickPart` and `overQuota` for known refusals, and `kindOf` picks the kind
 * when the service's message is passed on.
 */
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/UpdateNotice.h"

namespace morvu {
namespace {

using Kind = CLIError::Kind;

// The service's error body. Read all or nothing: a body that isn't such an object, or holds a
// member of the wrong type, leaves every field empty.
struct Refusal {
    std::optional<std::string> error;
    std::optional<std::string> scope;
    std::optional<std::string> limit;
    std::optional<Moment> resetsAt;
    std::optional<std::string> message;

    // A body that fails to parse, or a field that fails to decode, ends in one of the two caught
    // exceptions; either one gives the empty Refusal, never a partly filled one, so the caller
    // falls through to the wording chosen by status.
    static Refusal read(std::string_view body) {
        try {
            Json j = JsonText::parse(body);
            if (!j.is_object()) return {};
            Refusal r;
            field(j, "error", r.error);
            field(j, "scope", r.scope);
            field(j, "limit", r.limit);
            field(j, "resetsAt", r.resetsAt);
            field(j, "message", r.message);
            return r;
        } catch (const DecodeError&) {
            return {};
        } catch (const Json::exception&) {
            return {};
        }
    }
};

// The ": <version> is out" part appears only when UpdateNotice::newer has a version heard during
// this run, e.g. "morvu CLI 1.2.0 is too old to use now: 1.3.0 is out. Update it: morvu update".
std::string tooOld() {
    std::string text = "morvu CLI " + std::string(CLI::version) + " is too old to use now";
    if (auto version = UpdateNotice::newer()) text += ": " + *version + " is out";
    return text + ". Update it: morvu update";
}

// The scope is looked up by key in CLI::scopeTitles; a scope that is missing or not listed gives
// the general wording instead of a title.
std::string tickPart(const std::optional<std::string>& scope) {
    if (scope) {
        for (const auto& entry : CLI::scopeTitles)
            if (entry.key == *scope) return "tick " + std::string(entry.title);
    }
    return "tick what it needs";
}

// Only "window" and "week" are named; any other limit, an absent one included, is worded as the
// per-minute limit of this sign-in. The reset moment, when given, is formatted relative to the
// current clock.
std::string overQuota(const Refusal& refusal) {
    std::string text = "Over ";
    if (refusal.limit == "window")
        text += "the account's calls for this 5-hour window";
    else if (refusal.limit == "week")
        text += "the account's calls for this week";
    else
        text += "this sign-in's calls a minute";
    if (refusal.resetsAt) text += " until " + Format::moment(*refusal.resetsAt, Clock::now());
    return text + ".";
}

// Used only for answers that carry the service's own message. Any status below 500 other than 403,
// 404 and 429 (0 included) counts as failed.
Kind kindOf(int status) {
    if (status == 403) return Kind::notAllowed;
    if (status == 404) return Kind::notFound;
    if (status == 429) return Kind::quota;
    if (status >= 500) return Kind::unavailable;
    return Kind::failed;
}

} // namespace

// The order of the checks matters: 401 and 426 are answered before the body is read, so their
// wording never depends on what the service sent.
CLIError Client::error(int status, std::string_view body) {
    if (status == 401)
        return CLIError(Kind::signedOut, "morvu no longer takes this sign-in: it was revoked, went unused for 90 days, "
                                         "or was never made. Run morvu login.");
    if (status == 426) return CLIError(Kind::outdated, tooOld());

    Refusal refusal = Refusal::read(body);
    if (status == 403 && refusal.error == "scope_required")
        return CLIError(Kind::notAllowed,
                        "This sign-in can't do that. Run morvu login again and " + tickPart(refusal.scope) +
                            " as you approve it.");
    // With a message present, app_not_granted falls through to the service's own words below.
    if (status == 403 && refusal.error == "app_not_granted" && !refusal.message)
        return CLIError(Kind::notAllowed, "This sign-in doesn't cover that app. Run morvu login again and include it.");
    if (status == 429 && refusal.error == "agent_quota") return CLIError(Kind::quota, overQuota(refusal));
    // The service's own words reach the terminal as the error's description; they may hold
    // nothing that moves the cursor or restyles the page.
    if (refusal.message) return CLIError(kindOf(status), Format::shown(*refusal.message));
    if (status == 429) return CLIError(Kind::quota, "Too many requests. Try again in a minute.");
    if (status == 404) return CLIError(Kind::notFound, "Not found.");
    // Status 0 is grouped with the 5xx answers here, though kindOf counts it as failed when a
    // message came with it.
    if (status >= 500 || status == 0)
        return CLIError(Kind::unavailable,
                        "morvu couldn't answer (" + std::to_string(status) + "). Try again in a moment.");
    // The error code comes from the body, so it is put on one line before it is shown, e.g. "morvu
    // refused that (409, conflict)."
    std::string text = "morvu refused that (" + std::to_string(status);
    if (refusal.error) text += ", " + Unicode::onOneLine(*refusal.error);
    return CLIError(Kind::failed, text + ").");
}

} // namespace morvu
