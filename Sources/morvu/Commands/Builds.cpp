// morvu builds: an app's TestFlight builds. List them, name the newest or the next number, remove
// an unfinished upload, and act on one build: expire it, answer its export compliance, submit it
// to Beta App Review, put it into groups and set its What to Test. `builds` alone lists. Upload and
// wait live in BuildsUpload.cpp.
#include "morvu/Commands/Builds.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/BuildListing.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/BuildsUpload.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {

// Registers a required build argument, an optional --platform and the app option on one command
// node; resolve reads the parsed values back.
void BuildTargetOptions::add(CLI::App& app) {
    app.add_option("build", build, "The build: its number (45), version and number (\"1.2 (45)\") or Apple's ID.")
        ->required();
    addBuildPlatform(app, platform, "ios, macos, tvos or visionos, where a number is on several.");
    target.add(app);
}

// Resolves the app first, then looks the build up among that app's builds. The platform goes in as
// the service's word, or as none when --platform was left out, so the lookup then considers every
// platform.
BuildTarget::Resolved BuildTargetOptions::resolve(const Client& client) const {
    const auto appId = target.resolve(client);
    BuildTarget named{build, platform ? std::optional<std::string>(wireWord(*platform)) : std::nullopt};
    return named.resolve(client, appId);
}

namespace buildsFamily {

// Turns an optional platform into the service's word for it, and leaves an absent one absent. List
// then treats absent as every platform, and Latest and NextNumber default it to ios themselves.
std::optional<std::string> word(const std::optional<BuildPlatform>& platform) {
    if (!platform) return std::nullopt;
    return std::string(wireWord(*platform));
}


// The list has three outputs, chosen by the table options: rows, the service's JSON, or styled
// text lines.
struct List : Command {
    AppOption app;
    std::optional<BuildPlatform> platform;
    TableOptions output;

    void add(CLI::App& cli) {
        app.add(cli);
        addBuildPlatform(cli, platform, "Only one platform's: ios, macos, tvos or visionos.");
        output.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const auto answer = builds(client, appId);

        // Rows take the platform word and do their own filtering, so with no --platform every
        // platform's builds are passed on.
        if (output.rows()) {
            output.printRows(BuildListing::rows(answer.value, word(platform)));
            return;
        }
        if (output.json()) {
            // The service's own answer, every platform, each build with what can be done with it.
            std::vector<Next::Commands> each;
            // One set of next commands is built per build, in the order the service listed them,
            // each made with the app's ID.
            for (const auto& build : answer.value.builds) each.push_back(NextFor::build(build, appId));
            printLine(Format::json(answer.body, Next({}, "builds", std::move(each))));
            return;
        }
        // Text output filters here. With no --platform every build is kept; with --platform macos,
        // only builds whose platform field equals "macos" are kept.
        std::vector<ManagedBuild> kept;
        for (const auto& build : answer.value.builds)
            if (!platform || build.platform == wireWord(*platform)) kept.push_back(build);
        // No builds at all, or none on the chosen platform, prints a plain line instead of an
        // empty listing and is not an error.
        if (kept.empty()) {
            printLine("No builds yet.");
            return;
        }
        // The text style and the current time are read once here and passed down, so every line is
        // formatted against the same moment.
        for (const auto& line : TestFlightText::builds(kept, TextStyle::current(), Clock::now())) printLine(line);
    }
};

// Prints the newest build on one platform as JSON fields or as a text line.
struct Latest : Command {
    AppOption app;
    std::optional<BuildPlatform> platform;
    GlobalOptions output;

    void add(CLI::App& cli) {
        app.add(cli);
        addBuildPlatform(cli, platform, "ios (to start with), macos, tvos or visionos.");
        output.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const auto answer = builds(client, appId);
        // With no --platform this defaults to ios, unlike List, where no platform means every
        // platform.
        const std::string platformWord = word(platform).value_or("ios");
        const auto build = newest(answer.value.builds, platformWord);
        // Finding no build on that platform throws a notFound error, so the command fails instead
        // of printing nothing.
        if (!build) throw CLIError(CLIError::Kind::notFound, "No " + Format::platform(platformWord) + " builds yet.");
        // buildId, number and state are always present. version is added only when the build has
        // one, so readers of the JSON must treat it as optional.
        Json fields = {{"buildId", build->buildId}, {"number", build->number}, {"state", build->state}};
        if (build->version) fields["version"] = *build->version;
        output.emit(fields, TestFlightText::latest(*build, TextStyle::current()));
    }
};

// Prints the build number after the highest one on a platform, optionally within a single version.
struct NextNumber : Command {
    AppOption app;
    std::optional<BuildPlatform> platform;
    std::optional<std::string> version;
    GlobalOptions output;

    void add(CLI::App& cli) {
        app.add(cli);
        addBuildPlatform(cli, platform, "ios (to start with), macos, tvos or visionos.");
        cli.add_option("--version", version,
                       "Only builds of this version, for an app whose numbers start again with each version.")
            ->option_text("<version>");
        output.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const auto answer = builds(client, appId);
        const std::string platformWord = word(platform).value_or("ios");
        std::vector<std::string> numbers;
        // Collects the numbers of builds on the chosen platform. With --version, only builds whose
        // version equals it exactly are kept, so a build with no version never matches once
        // --version is given.
        for (const auto& build : answer.value.builds) {
            if (build.platform != platformWord) continue;
            if (version && build.version != version) continue;
            numbers.push_back(build.number);
        }
        // BuildReference::next works out the number that follows the ones collected; the help
        // gives 46 after 45 and 1.0.8 after 1.0.7.
        const std::string next = BuildReference::next(numbers);
        // The same value goes out as {"number": next} in JSON, or as the bare number in text.
        output.emit(Json{{"number", next}}, next);
    }
};

// Removes an unfinished upload, named by build number, or by version and number, and optionally by
// --upload.
struct Remove : Command {
    std::string build;
    std::optional<std::string> upload;
    std::optional<BuildPlatform> platform;
    AppOption app;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("build", build, "The build: its number (45), or version and number (\"1.2 (45)\").")->required();
        cli.add_option("--upload", upload, "Which upload, by the ID listed where a build has several.")
            ->option_text("<id>");
        addBuildPlatform(cli, platform, "ios, macos, tvos or visionos, where a number is on several.");
        app.add(cli);
        options.add(cli);
        // Checked after parsing: anything from which BuildReference reads no number is refused
        // before any request is made. This is what lets run dereference reference.number without
        // checking it.
        addValidation(cli, [this] {
            if (!BuildReference(build).number)
                throw CLI::ValidationError("Name the build by its number (45), or version and number (\"1.2 (45)\").");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = app.resolve(client);
        const BuildReference reference(build);
        // Asks the service only for the unfinished uploads carrying that build number.
        const auto answer = client.get<UnfinishedUploads>(TestFlightPaths::uploads(appId),
                                                          {{"build", *reference.number}});
        // uploadToRemove picks one upload from those returned, narrowed by the reference, the
        // platform word and --upload. The current time is passed in as well.
        const auto& chosen =
            BuildActions::uploadToRemove(answer.value.uploads, reference, word(platform), upload, Clock::now());

        Change change;
        change.method = "POST";
        change.path = TestFlightPaths::uploadRemoval(appId, chosen.uploadId);
        // The body names the upload by platform, version and build. Because chosen.version is
        // dereferenced, the chosen upload must carry a version.
        change.body = encodeFields(UploadNamed{chosen.platform, *chosen.version, chosen.build});
        // The done line is prepared before sending; options.change handles the sending and what is
        // shown afterwards.
        change.done = "\u2713 Removed the unfinished upload of " +
                      TestFlightText::version(chosen.platform, chosen.version, chosen.build, TextStyle::current()) +
                      ".";
        options.change(client, change);
    }
};

// One change to one build: the build is looked up first, and nothing is sent when it can't be.
struct BuildChange : Command {
    BuildTargetOptions target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    // The path of the change to the build, and the done line for the build's name.
    virtual std::string path(std::int64_t appId, const std::string& buildId) const = 0;
    virtual std::string done(const std::string& name, const ManagedBuild& build) const = 0;

    // Subclasses supply only the path and the done line. The method is always POST and no body is
    // set.
    void run() override {
        const auto client = Client::signedIn();
        const auto resolved = target.resolve(client);
        const auto& build = resolved.build;
        Change change;
        change.method = "POST";
        change.path = path(resolved.appId, build.buildId);
        // The build's display name comes from its platform, version and number in the current text
        // style, and is handed to the subclass along with the build itself.
        change.done = done(TestFlightText::version(build.platform, build.version, build.number, TextStyle::current()),
                           build);
        options.change(client, change);
    }
};

// Expires the build. Its done line uses only the name, not the build.
struct Expire : BuildChange {
    std::string path(std::int64_t appId, const std::string& buildId) const override {
        return TestFlightPaths::expire(appId, buildId);
    }
    std::string done(const std::string& name, const ManagedBuild&) const override {
        return BuildActions::expired(name);
    }
};

// Answers the build's export compliance. Its done line also takes the build, which
// BuildActions::declared may draw on.
struct Compliance : BuildChange {
    std::string path(std::int64_t appId, const std::string& buildId) const override {
        return TestFlightPaths::compliance(appId, buildId);
    }
    std::string done(const std::string& name, const ManagedBuild& build) const override {
        return BuildActions::declared(name, build);
    }
};

// Submits the build to Beta App Review. addBuildSubmit registers this same type under both the
// builds and the testflight families.
struct Submit : BuildChange {
    std::string path(std::int64_t appId, const std::string& buildId) const override {
        return TestFlightPaths::buildReview(appId, buildId);
    }
    std::string done(const std::string& name, const ManagedBuild& build) const override {
        return BuildActions::submitted(name, build);
    }
};

// Its options are registered by declare rather than add, because a member named add (the vector)
// can't share its name with a method.
struct Distribute : Command {
    BuildTargetOptions target;
    std::vector<std::string> add;
    std::vector<std::string> remove;
    ChangeOptions options;

    void declare(CLI::App& cli) {
        target.add(cli);
        // allow_extra_args(false) makes each --add take exactly one group, so naming several
        // groups means repeating the option.
        cli.add_option("--add", add, "A group to put it in. Repeat for several.")
            ->option_text("<group>")
            ->allow_extra_args(false);
        cli.add_option("--remove", remove, "A group to take it out of. Repeat for several.")
            ->option_text("<group>")
            ->allow_extra_args(false);
        options.add(cli);
        // Requires at least one group; --add and --remove may be mixed.
        addValidation(cli, [this] {
            if (add.empty() && remove.empty()) throw CLI::ValidationError("Name a group with --add or --remove.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto resolved = target.resolve(client);
        const auto& build = resolved.build;
        const auto name = TestFlightText::version(build.platform, build.version, build.number, TextStyle::current());
        // distribution matches the group names against the app's groups from the resolved build
        // list. It returns both the request body and the done line, and both are moved into the
        // change.
        auto distribution = BuildActions::distribution(add, remove, resolved.list.groups, name);

        Change change;
        // Unlike BuildChange's bodiless POST, this sends the groups body with PUT.
        change.method = "PUT";
        change.path = TestFlightPaths::buildGroups(resolved.appId, build.buildId);
        change.body = std::move(distribution.body);
        change.done = std::move(distribution.done);
        options.change(client, change);
    }
};

// Sets a build's What to Test text in one language, from an argument or from a file.
struct TestNotes : Command {
    BuildTargetOptions target;
    std::optional<std::string> text;
    std::optional<std::string> file;
    std::optional<std::string> locale;
    ChangeOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        cli.add_option("text", text, "What to test; --file reads it from a file instead.");
        cli.add_option("--file", file, "A file with what to test.")->option_text("<file>");
        cli.add_option("--locale", locale,
                       "Apple's code for its language (en-US). The app's primary language when left out.")
            ->option_text("<code>");
        options.add(cli);
        // Exactly one source is allowed: giving both, or giving neither, fails validation.
        addValidation(cli, [this] {
            if (text.has_value() == file.has_value())
                throw CLI::ValidationError("Give the text, or --file, but not both.");
        });
    }

    void run() override {
        std::string notes;
        // The text is read and checked before signing in, so a missing or non-UTF-8 file fails
        // without any request.
        if (text) {
            notes = *text;
        } else {
            notes = Files::read(*file);
            if (!Unicode::isValidUtf8(notes))
                throw CLIError(CLIError::Kind::failed, *file + " isn't UTF-8 text.");
        }
        const auto client = Client::signedIn();
        const auto resolved = target.resolve(client);
        const auto& build = resolved.build;
        // --locale wins. Otherwise the app's primary locale from the build list is used, and if
        // there is neither, it is a usage error.
        const auto language = locale ? locale : resolved.list.primaryLocale;
        if (!language) throw CLIError(CLIError::Kind::usage, "Name its language with --locale (en-US).");

        Change change;
        change.method = "PUT";
        change.path = TestFlightPaths::whatToTest(resolved.appId, build.buildId);
        // The notes pass through BuildActions::whatToTest before going into the body.
        change.body = Json{{"locale", *language}, {"text", BuildActions::whatToTest(notes)}};
        change.done = "\u2713 Set What to Test for " +
                      TestFlightText::version(build.platform, build.version, build.number, TextStyle::current()) +
                      ", in " + Format::shown(*language) + ".";
        options.change(client, change);
    }
};

// Creates a command, attaches it under the given name on the family node, then lets the command
// register its options on its own new node. Distribute is the one type that goes through declare,
// for the naming reason given on it.
template <class C> std::shared_ptr<C> leaf(CLI::App& builds, const std::string& name, const std::string& about) {
    auto command = std::make_shared<C>();
    CLI::App* node = addCommand(builds, name, about, command);
    if constexpr (std::is_same_v<C, Distribute>) command->declare(*node);
    else command->add(*node);
    return command;
}

} // namespace buildsFamily

// The testflight family holds the same submit command as the builds family.
void addBuildSubmit(CLI::App& family) {
    // Goes through the same leaf as the builds family, so builds submit and testflight submit
    // share their options and behaviour.
    buildsFamily::leaf<buildsFamily::Submit>(
        family, "submit",
        "Submit a build to Beta App Review, for external groups. A version's first build needs it; Apple approves "
        "later ones itself.");
}

namespace buildsFamily {

// Builds the builds family: the family node itself runs the list, and every subcommand hangs
// beneath it.
void addBuilds(CLI::App& root) {
    auto list = std::make_shared<List>();
    // `builds` alone lists: the family's own command is the list, with the list's options working
    // on the family itself without showing in its help.
    CLI::App* builds = addCommand(
        root, "builds", "An app's TestFlight builds: list them, upload one, wait for Apple, and what to do with each.",
        list);
    // Allows zero or one subcommand, so `builds` alone is valid but two subcommands in one line
    // are not.
    builds->require_subcommand(0, 1);
    // The list's options are registered on the family node too, so `builds --app X` works. The
    // loop then hides them by moving them to an empty group, keeping only the help option in view.
    list->add(*builds);
    for (CLI::Option* option : builds->get_options())
        if (option != builds->get_help_ptr()) option->group("");
    // A subcommand chose itself before the family's callback runs; the family then keeps out of
    // the way, so the list runs only when no subcommand was named.
    addValidation(*builds, [builds] {
        // Replacing the family's final callback with an empty function is what keeps the list from
        // also running after a subcommand.
        if (!builds->get_subcommands().empty()) builds->final_callback({});
    });

    // The same List object is attached to `list` and its options are added again on that node, so
    // `builds list` and bare `builds` fill the same fields.
    list->add(*addCommand(*builds, "list", "The app's newest builds on every platform, and where each is.", list));
    leaf<Latest>(*builds, "latest", "The newest build on a platform: its version and number, for scripts.");
    leaf<NextNumber>(*builds, "next-number",
                     "The build number after the app's highest on a platform, for CI to build with: 46 after 45, "
                     "1.0.8 after 1.0.7.");
    addBuildUpload(*builds);
    // remove and compliance are built by hand rather than through leaf, so a footer can be set on
    // each one's node.
    auto remove = std::make_shared<Remove>();
    CLI::App* removeNode = addCommand(
        *builds, "remove",
        "Remove an unfinished upload: one Apple never got the whole file of. Can't be undone, so it waits for your "
        "approval.",
        remove);
    remove->add(*removeNode);
    removeNode->footer("An upload stopped part way stays at Apple waiting for its file, though it never becomes a "
                       "build, and morvu builds lists it only for its first half hour. Named by its build, the one "
                       "unfinished upload of it is removed; where there are several, it lists them, and --upload "
                       "names one.");
    addBuildWait(*builds);
    leaf<Expire>(*builds, "expire",
                 "Expire a build: testers can't install it any more, nor open it. Can't be undone, so it waits for "
                 "your approval.");
    auto compliance = std::make_shared<Compliance>();
    CLI::App* complianceNode = addCommand(
        *builds, "compliance",
        "Answer a build's export compliance: it uses no encryption that needs documents, so testers can have it.",
        compliance);
    compliance->add(*complianceNode);
    complianceNode->footer("An app that does use such encryption answers in App Store Connect, with its documents.");
    addBuildSubmit(*builds);
    leaf<Distribute>(*builds, "distribute", "Put a build in TestFlight groups, or take it out, by the groups' names.");
    leaf<TestNotes>(*builds, "test-notes",
                    "A build's What to Test, what TestFlight shows its testers, in one language.");

    // Set last: subcommands made after it would show the family's discussion as their own.
    builds->footer("A build is named by its number (45), its version and number (\"1.2 (45)\") or Apple's ID. "
                   "Expiring one, or removing an unfinished upload, can't be undone, so it waits for your approval "
                   "in the morvu app; the rest apply at once. Waiting listens for App Store Connect's webhook, set up "
                   "in the morvu app's Settings \u2192 App Store Connect; without it, morvu checks Apple itself at "
                   "intervals.");
}

// Registers addBuilds through the construction of a namespace-scope object when the program
// starts.
const FamilyRegistration buildsRegistration{15, addBuilds};

} // namespace buildsFamily
} // namespace morvu
