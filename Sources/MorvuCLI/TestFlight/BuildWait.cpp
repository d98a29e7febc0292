/*
 * Long-polls the service until a build reaches the state the caller waits for, printing progress
 * and ending with a confirmation or an error. Each round passes the previous answer's cursor to
 * Waiting::next. It then picks the awaited build from any listing in the answer, or the newest
 * build when no name is given. A build that is failed, rejected or expired makes it throw;
 * otherwise it decides whether the build is still on its way. A progress line is printed only when
 * it changes.
 */
#include "MorvuCLI/TestFlight/BuildWait.h"

#include <chrono>
#include <utility>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Builds::Wait {
namespace detail {

// The awaited build in one answer's list, or none: a name that matches no build, or several,
// is not listed yet as far as the wait is concerned.
std::optional<ManagedBuild> awaited(const std::vector<ManagedBuild>& builds,
                                    const std::optional<BuildReference>& reference,
                                    const std::optional<std::string>& platform) {
    // With no name, the newest build on the platform is awaited, whatever its state.
    if (!reference) return newest(builds, platform);
    try {
        return reference->find(builds, platform);
    } catch (const CLIError&) {
        return std::nullopt;
    }
}

// What the wait ends on when Apple has given up on the build.
void refuseEnded(const ManagedBuild& build) {
    const std::string name = Format::version(build.platform, build.version, build.number);
    if (build.state == "failed") {
        // The service relays Apple's words; they reach the terminal without control characters.
        if (build.uploadError)
            throw CLIError(CLIError::Kind::failed,
                           "Apple couldn't process " + name + ": " + Unicode::onOneLine(*build.uploadError));
        throw CLIError(CLIError::Kind::failed, "Apple couldn't process " + name + ".");
    }
    if (build.state == "rejected") throw CLIError(CLIError::Kind::failed, "Beta App Review rejected " + name + ".");
    // Any other state returns, letting the wait go on.
    if (build.state == "expired") throw CLIError(CLIError::Kind::failed, name + " has expired.");
}

// The follow-up for a build that is processed but not yet for external testers.
std::optional<std::string> nextStep(const ManagedBuild& build) {
    std::string line;
    if (build.state == "internalonly")
        line = Next::hint("", TestFlightText::command("submit", NextFor::buildWord(build), build.platform),
                          ", for external testers");
    else if (build.state == "missingcompliance")
        line = Next::hint("", TestFlightText::command("compliance", NextFor::buildWord(build), build.platform));
    // Only internalonly and missingcompliance get a follow-up.
    if (line.empty()) return std::nullopt;
    return line;
}

} // namespace detail

void until(const Client& client, std::int64_t appId, const std::optional<BuildReference>& reference,
           const std::optional<std::string>& platform, bool testable, Clock::Moment deadline, const Output& options,
           const std::optional<std::string>& from) {
    const std::string asked = TestFlightPaths::buildsWait(appId);
    // The cursor starts from the caller's and is replaced by each answer's, so each request
    // continues where the last left off.
    std::optional<std::string> cursor = from;
    std::optional<std::string> lastLine;
    auto sayOnce = [&](std::string line) {
        // Identical consecutive lines print once, so repeated polls in the same state stay quiet.
        if (lastLine == line) return;
        options.say(line);
        lastLine = std::move(line);
    };

    for (;;) {
        auto answer = Waiting::next<BuildsWait>(client, asked, cursor, deadline);
        cursor = answer.value.cursor;
        // An answer may carry no listing; then only the deadline is checked before polling again.
        if (answer.value.builds) {
            const auto build = detail::awaited(answer.value.builds->builds, reference, platform);
            if (!build) {
                // The "list" message is shown only before any other line, so once the build has
                // been seen, a later miss prints nothing.
                if (!lastLine)
                    sayOnce("\u25cf Waiting for Apple to list " +
                            (reference ? reference->description() : std::string("the build")) + "\u2026");
            } else {
                detail::refuseEnded(*build);
                const auto& style = TextStyle::current();
                const std::string name = TestFlightText::version(build->platform, build->version, build->number, style);
                const std::string stage = TestFlightText::waiting(build->state);
                // testing always ends the wait. Without testable, any state but processing also
                // ends it, such as internalonly. With testable, every state but testing goes on
                // waiting.
                const bool onItsWay = build->state != "testing" && (testable || build->state == "processing");
                if (!onItsWay) {
                    std::string done = "\u2713 " + name + " is " + stage + ".";
                    if (!testable) {
                        if (auto next = detail::nextStep(*build)) done += "\nNext: " + *next;
                    }
                    // The final answer's body goes to emit together with the line for people.
                    options.emit(answer.body, done, {});
                    return;
                }
                sayOnce("\u25cf " + name + " is " + stage + "\u2026");
            }
        }
        // The deadline is checked after the answer is handled, so a build that is ready in the
        // last answer still ends in success.
        if (!(Clock::now() < deadline)) throw Waiting::ranOut();
    }
}

} // namespace morvu::Builds::Wait
