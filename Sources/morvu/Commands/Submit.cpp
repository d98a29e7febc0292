// morvu submit: send a version to App Review (and, with --wait, stay for the decision), or take
// it back. `submit 1.2` is `submit send 1.2`.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Versions/ListingFetch.h"
#include "MorvuCLI/Versions/VersionWaits.h"
#include "MorvuCLI/Versions/VersionsPaths.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu {
namespace {

using Kind = CLIError::Kind;

// The largest and smallest minute counts whose seconds still fit in int64_t; a --timeout outside
// them is refused at parse time, so `minutes * 60` in deadlineAfter cannot overflow.
constexpr std::int64_t mostMinutes = std::numeric_limits<std::int64_t>::max() / 60;
constexpr std::int64_t leastMinutes = std::numeric_limits<std::int64_t>::min() / 60;

// The moment `minutes` from now. A deadline in the past stays "now"; one beyond what the clock
// can hold is the clock's last moment, which no wait outlives anyway.
Clock::Moment deadlineAfter(std::int64_t minutes) {
    const auto now = Clock::now();
    // Zero and negative timeouts both give a deadline equal to this moment, so awaitDecision's
    // first check already finds it passed and throws Waiting::ranOut.
    if (minutes <= 0) return now;
    // `room` is the whole seconds left before the clock's last moment; comparing with it keeps
    // `now + seconds` from going past Moment::max().
    const auto room = std::chrono::duration_cast<std::chrono::seconds>(Clock::Moment::max() - now).count();
    const std::int64_t seconds = minutes * 60; // fits: --timeout is checked before anything runs
    if (seconds >= room) return Clock::Moment::max();
    return now + std::chrono::seconds(seconds);
}

// Removes every occurrence of `part`, resuming the search at the erase point: removing "ab" from
// "aabb" erases at 1, leaving "ab", and the search from 1 finds nothing more, so the result is
// "ab".
std::string removingAll(std::string text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

// Submits one version, refusing early when it is in review already, not editable or without a
// build; with --wait it then follows App Review until a decision or the deadline.
struct Send : Command {
    VersionTargetOptions version;
    bool wait = false;
    std::int64_t timeout = 1440;
    ChangeOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        cli.add_flag("--wait", wait, "Wait for App Review's decision.");
        cli.add_option("--timeout", timeout, "How long --wait waits, in minutes: a day to start with.")
            ->option_text("<minutes>");
        options.add(cli);
        addValidation(cli, [this] {
            // The time-out becomes seconds on the clock; a count of minutes that can't is refused.
            if (timeout > mostMinutes)
                throw CLI::ValidationError("--timeout can't be more than " + Format::number(mostMinutes) + " minutes.");
            if (timeout < leastMinutes)
                throw CLI::ValidationError("--timeout can't be less than " + Format::number(leastMinutes) + " minutes.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto [appId, chosen] = version.resolve(client, false);
        const std::string name = Format::version(chosen.platform, chosen.version, std::nullopt);
        const std::string state = Format::storeState(chosen.state);

        // The checks run in this order, so a version in review reports that rather than being
        // uneditable or buildless.
        if (chosen.inReview) throw CLIError(Kind::failed, "App Review has " + name + " already (" + state + ").");
        if (!chosen.editable) throw CLIError(Kind::failed, name + " is " + state + ", so it can't be submitted.");
        if (!chosen.build)
            throw CLIError(Kind::failed, name + " has no build: morvu release prepare " +
                                             Format::shellWord(chosen.version) + " --build <number> attaches one.");

        // Set before anything is sent, so time spent waiting for approval counts against it.
        const auto deadline = deadlineAfter(timeout);
        const std::string waitPath = VersionsPaths::versionsWait(appId);

        // The cursor is taken before the submission, so no decision after it can be missed.
        std::optional<std::string> cursor;
        // Dry runs and runs without --wait leave the cursor empty, and that alone later decides
        // both `change.last` and whether any waiting happens.
        if (wait && !options.dryRun) cursor = Waiting::next<VersionsWait>(client, waitPath, "now", deadline).value.cursor;

        const auto goes = Format::goesOut(chosen.releaseType, chosen.earliestReleaseDate, Clock::now());
        // With an empty `goes` the message ends "to App Review."; otherwise it reads "to App
        // Review: " followed by `goes` and a full stop.
        const std::string done = "\u2713 Submitted " + name + " to App Review" + (goes.empty() ? "." : ": " + goes + ".");

        Change change;
        change.method = "POST";
        change.path = VersionsPaths::submit(appId, chosen.versionId);
        change.done = done;
        change.last = !cursor; // with a wait to come, the decision is the answer
        options.change(client, change);
        if (options.dryRun || !cursor) return;
        awaitDecision(client, waitPath, *cursor, deadline, chosen, name);
    }

    // Polls the wait path from the cursor, checking the deadline before each poll. Answers without
    // versions, or without the submitted version, only move the cursor on. Approval returns after
    // emitting a message; rejection and withdrawal throw; any other state is reported only when
    // its text differs from the last one said.
    void awaitDecision(const Client& client, const std::string& path, std::string cursor, Clock::Moment deadline,
                       const StoreVersion& submitted, const std::string& name) const {
        std::optional<std::string> lastSaid;
        for (;;) {
            if (!(Clock::now() < deadline)) throw Waiting::ranOut();
            const auto polled = Waiting::next<VersionsWait>(client, path, cursor, deadline);
            // The cursor is taken from every answer before checking whether it concerns this
            // version.
            cursor = polled.value.cursor;
            if (!polled.value.versions) continue;
            const StoreVersion* entry = nullptr;
            for (const auto& listed : *polled.value.versions)
                if (listed.versionId == submitted.versionId) {
                    entry = &listed;
                    break;
                }
            if (!entry) continue;

            const std::string state = Format::storeState(entry->state);
            const auto decision = entry->decision();
            if (decision == StoreVersion::Decision::approved) {
                std::string message =
                    entry->state == "pendingdeveloperrelease"
                        ? "\u2713 App Review approved " + name + ", which waits for you to release it.\nNext: " +
                              command(version.target, "release now", entry->platform)
                        : "\u2713 App Review approved " + name + ": it's " + removingAll(state, "approved, ") + ".";
                options.emit(polled.body, message, {});
                return;
            }
            if (decision == StoreVersion::Decision::rejected)
                throw CLIError(Kind::failed, "App Review rejected " + name + " (" + state + "). App Store Connect says why.");
            if (decision == StoreVersion::Decision::withdrawn)
                throw CLIError(Kind::failed, name + " was taken back from App Review.");
            std::string progress = name + " is " + state + "\u2026";
            // `lastSaid` starts empty, so the first progress line always prints, and later polls
            // in the same state print nothing.
            if (progress != lastSaid) {
                options.say(progress);
                lastSaid = std::move(progress);
            }
        }
    }
};

// Takes a version back from App Review: the named one, or else the first listed for the platform
// that is in review or whose state ends in "rejected".
struct Cancel : Command {
    VersionTargetOptions version;
    ChangeOptions options;

    void add(CLI::App& cli) {
        version.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = version.target.resolve(client);
        const auto answer = storeVersions(client, appId);
        const std::string word = version.platformWord();

        std::optional<StoreVersion> chosen;
        if (version.version) {
            chosen = answer.value.version(*version.version, word);
            if (!chosen)
                throw CLIError(Kind::notFound,
                               "App Store Connect has no " + Format::version(word, *version.version, std::nullopt) + ".");
        } else {
            for (const auto& listed : answer.value.versions)
                if (listed.platform == word && (listed.inReview || listed.state.ends_with("rejected"))) {
                    chosen = listed;
                    break;
                }
            if (!chosen) throw CLIError(Kind::notFound, "No " + Format::platform(word) + " version is with App Review.");
        }

        const std::string name = Format::version(chosen->platform, chosen->version, std::nullopt);
        const std::string done = "\u2713 Took " + name + " back from App Review.\nNext: " +
                                 command(version.target, "submit " + Format::shellWord(chosen->version), chosen->platform) +
                                 ", once it's changed";
        Change change;
        change.method = "POST";
        change.path = VersionsPaths::cancel(appId, chosen->versionId);
        change.done = done;
        options.change(client, change);
    }
};

// `submit` given a version (or nothing) sends; named with a subcommand, runs that one. The
// group's node is parsed after its subcommand's, so it decides which of them runs.

void addSubmit(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    auto send = std::make_shared<Send>();
    auto cancel = std::make_shared<Cancel>();

    CLI::App* submit = addCommand(root, "submit", "Send a version to App Review, or take it back.", group);
    // Zero or one subcommand: with none named, the group's fallback, Send, runs.
    submit->require_subcommand(0, 1);
    // Send's arguments also work on the group itself, without showing in its help.
    send->add(*submit);
    // Every option Send just added, except help and positionals, goes into the empty group, which
    // hides it from the group's help while it still parses.
    for (CLI::Option* option : submit->get_options())
        if (option != submit->get_help_ptr() && !option->get_positional()) option->group("");

    CLI::App* sendNode = addCommand(*submit, "send", "Send a version to App Review: morvu submit 1.2.", send);
    sendNode->group(""); // the default: not listed among the subcommands
    // Send's add runs a second time, here on `send`, binding the same fields, so `submit 1.2` and
    // `submit send 1.2` fill one object.
    send->add(*sendNode);
    CLI::App* cancelNode =
        addCommand(*submit, "cancel", "Take a version back from App Review, to change it and submit it again.", cancel);
    cancel->add(*cancelNode);

    // Set last: subcommands made after it would show the group's discussion as their own.
    submit->footer(
        "morvu submit 1.2 sends version 1.2; morvu submit cancel 1.2 takes it back. A version Apple releases on its own "
        "once approved (after approval, or on its date) reaches users when it's submitted, so submitting it waits for "
        "your approval; one you release yourself doesn't. --wait waits for App Review's decision, hearing from App "
        "Store Connect's webhook, or without one from morvu's own reads of App Review: exits 0 approved, 1 rejected, "
        "10 when the time's up.");

    // `fallback` is what runs when no subcommand is named, as with `submit 1.2`.
    group->subcommands = {{sendNode, send}, {cancelNode, cancel}};
    group->fallback = send;
}

const FamilyRegistration submitRegistration{22, addSubmit};

} // namespace
} // namespace morvu
