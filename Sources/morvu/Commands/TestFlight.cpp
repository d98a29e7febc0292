// morvu testflight: an app's TestFlight beyond its builds and testers. `testflight info` shows
// and sets the test information: what Beta App Review is told, and what testers read in each
// language. A first build for external testers goes to Beta App Review only once it has enough.
// The other commands list the app's groups and switch a group's automatic distribution, and read
// what testers did: sessions by day, their feedback (saved to a folder on request) and crash logs.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Listing/AppInfoText.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/CrashLog.h"
#include "MorvuCLI/TestFlight/Feedback.h"
#include "MorvuCLI/TestFlight/FeedbackSave.h"
#include "MorvuCLI/TestFlight/FeedbackText.h"
#include "MorvuCLI/TestFlight/GroupName.h"
#include "MorvuCLI/TestFlight/Groups.h"
#include "MorvuCLI/TestFlight/GroupsText.h"
#include "MorvuCLI/TestFlight/Sessions.h"
#include "MorvuCLI/TestFlight/SessionsText.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "MorvuCLI/TestFlight/TestInfo.h"
#include "morvu/Commands/AppInformation.h"
#include "morvu/Commands/Builds.h"
#include "morvu/Commands/Families.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {

namespace testFlightInfo {


// testflight info with nothing to change: one read of the app's test information, printed in one
// of two forms, with nothing sent back.
struct View : Command {
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<TestInfo>(TestFlightPaths::info(appId));
        // JSON keeps the body exactly as the service answered and adds next commands worked out
        // from what the parsed answer still needs; the text form below reads only the parsed
        // value.
        if (options.json()) {
            printLine(Format::json(answer.body, Next(Next::commandsFor(NextFor::needs(answer.value), appId))));
            return;
        }
        // The app ID goes to the formatter as text, and the style is read once for the whole
        // listing.
        for (const auto& line : Format::testInfo(answer.value, std::to_string(appId), TextStyle::current()))
            printLine(line);
    }
};

// The body of both changes: the attributes to set and, for Beta App Review, whether it signs in.
struct Fields {
    // Attribute names as the service spells them, each mapped to the text to set; std::map keeps
    // the keys sorted and each key only once.
    std::map<std::string, std::string> fields;
    // Never set for the language's change; when empty, encode leaves the key out of the body.
    std::optional<bool> demoAccountRequired;

    // Always writes a fields object, empty or not. Example: fields {notes: "Hi"} with
    // demoAccountRequired false gives {"fields":{"notes":"Hi"},"demoAccountRequired":false}; no
    // fields and no flag give {"fields":{}}.
    Json encode() const {
        Json body{{"fields", Json::object()}};
        for (const auto& [key, value] : fields) body["fields"][key] = value;
        if (demoAccountRequired) body["demoAccountRequired"] = *demoAccountRequired;
        return body;
    }
};

// testflight info set: each option is optional and only those given are sent, split over up to two
// PUTs, first the language's text for testers, then what Beta App Review is told.
struct SetInfo : Command {
    // Used only when a description or link is given, as the localization named in that change's
    // path; capture_default_str makes help show en-US.
    std::string language = "en-US";
    std::optional<std::string> description;
    std::optional<std::string> feedbackEmail;
    std::optional<std::string> marketingUrl;
    std::optional<std::string> privacyUrl;
    std::optional<std::string> contactFirstName;
    std::optional<std::string> contactLastName;
    std::optional<std::string> contactEmail;
    std::optional<std::string> contactPhone;
    // Empty until one of the two sign-in flags is read; an explicit false counts as something to
    // set just as true does.
    std::optional<bool> signInRequired;
    std::optional<std::string> demoUser;
    std::optional<std::string> demoPassword;
    std::optional<std::string> notes;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // Declares one text option; CLI11 leaves the optional empty unless the option appears on
        // the command line, which is how every given option is told from one not given.
        auto text = [&cli](const std::string& name, std::optional<std::string>& into, const std::string& help,
                           const std::string& shape) {
            cli.add_option(name, into, help)->option_text(shape);
        };
        cli.add_option("--language", language,
                       "The language of the description and links, as App Store Connect writes it.")
            ->option_text("<language>")
            ->capture_default_str();
        text("--description", description, "What testers read about the beta.", "<text>");
        text("--feedback-email", feedbackEmail, "Where testers' feedback goes.", "<address>");
        text("--marketing-url", marketingUrl, "The beta's marketing URL.", "<url>");
        text("--privacy-url", privacyUrl, "The beta's privacy policy URL.", "<url>");
        text("--contact-first-name", contactFirstName, "Beta App Review's contact: first name.", "<name>");
        text("--contact-last-name", contactLastName, "Last name.", "<name>");
        text("--contact-email", contactEmail, "Email.", "<address>");
        text("--contact-phone", contactPhone, "Phone number, with its country code.", "<number>");
        // One Boolean from a pair of flags. Each takes effect as it is read, so of both the one
        // given last wins.
        const std::string signInHelp = "Whether Beta App Review signs in to try the app.";
        cli.add_flag_callback("--sign-in-required", [this] { signInRequired = true; }, signInHelp)->trigger_on_parse();
        // The negative flag carries no help text of its own; signInHelp sits only on
        // --sign-in-required.
        cli.add_flag_callback("--no-sign-in-required", [this] { signInRequired = false; })->trigger_on_parse();
        text("--demo-user", demoUser, "The demo account's user name.", "<name>");
        text("--demo-password", demoPassword, "The demo account's password.", "<password>");
        text("--notes", notes, "Notes for Beta App Review.", "<text>");
        target.add(cli);
        options.add(cli);
        // Builds both field maps only to see whether anything was given, so --demo-user alone
        // already reaches for the password where morvu runs here. !signInRequired is true only
        // while the optional is empty, so --no-sign-in-required by itself passes.
        addValidation(cli, [this] {
            if (languageFields().empty() && reviewFields().empty() && !signInRequired)
                throw CLI::ValidationError("Give something to set: see --help.");
        });
    }

    // What testers read in the language: only the options given, as typed.
    std::map<std::string, std::string> languageFields() const {
        std::map<std::string, std::string> fields;
        if (description) fields["description"] = *description;
        if (feedbackEmail) fields["feedbackEmail"] = *feedbackEmail;
        if (marketingUrl) fields["marketingUrl"] = *marketingUrl;
        // --privacy-url is sent as privacyPolicyUrl; the other three keys match their options'
        // names in camel case.
        if (privacyUrl) fields["privacyPolicyUrl"] = *privacyUrl;
        return fields;
    }

    // The password typed, else (only with a user name to go with it) the one where morvu runs.
    std::optional<std::string> password() const {
        // --demo-password comes first, even without --demo-user; then --demo-user alone takes the
        // password where morvu runs; with neither, no password key is written at all.
        if (demoPassword) return demoPassword;
        if (demoUser) return Metadata::demoPassword();
        return std::nullopt;
    }

    // What Beta App Review is told: only the options given, as typed. The password goes only
    // into this body.
    std::map<std::string, std::string> reviewFields() const {
        std::map<std::string, std::string> fields;
        if (contactFirstName) fields["contactFirstName"] = *contactFirstName;
        if (contactLastName) fields["contactLastName"] = *contactLastName;
        if (contactEmail) fields["contactEmail"] = *contactEmail;
        if (contactPhone) fields["contactPhone"] = *contactPhone;
        // The user name goes in as demoAccountName only when typed; a password can still be sent
        // without it.
        if (demoUser) fields["demoAccountName"] = *demoUser;
        if (auto secret = password()) fields["demoAccountPassword"] = std::move(*secret);
        if (notes) fields["notes"] = *notes;
        return fields;
    }

    void run() override {
        const auto testers = languageFields();
        // Checked before anything is sent: the language stands in the path as one segment.
        if (!testers.empty()) Client::segment(language);

        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto review = reviewFields();
        // A sign-in flag alone still makes a review change: --no-sign-in-required by itself leaves
        // review empty but signInRequired false, so the body is
        // {"fields":{},"demoAccountRequired":false}.
        const bool sendsReview = !review.empty() || signInRequired.has_value();

        // The language's change is sent first. Its keys come out of the map sorted, so
        // --privacy-url u --description d reports description, then privacyPolicyUrl.
        if (!testers.empty()) {
            std::vector<std::string> keys;
            for (const auto& entry : testers) keys.push_back(entry.first);
            Change change;
            change.method = "PUT";
            change.path = TestFlightPaths::localization(appId, language);
            change.body = Fields{testers, std::nullopt}.encode();
            change.done = TestFlightText::setTestInfo(keys, language);
            // True only when this is the one change of the run; when a review change is also sent,
            // it comes after this one.
            change.last = !sendsReview;
            options.change(client, change);
        }
        if (sendsReview) {
            // The done message is chosen from the options given, not from the fields built, so a
            // password taken from where morvu runs counts through --demo-user.
            const bool contact = contactFirstName || contactLastName || contactEmail || contactPhone;
            const bool signingIn = signInRequired.has_value() || demoUser || demoPassword;
            Change change;
            change.method = "PUT";
            change.path = TestFlightPaths::review(appId);
            // Unlike the language's body, this one carries demoAccountRequired whenever a sign-in
            // flag was given.
            change.body = Fields{review, signInRequired}.encode();
            change.done = TestFlightText::setReview(contact, signingIn, notes.has_value());
            options.change(client, change);
        }
    }
};

// Each adder lambda holds its own copy of the shared pointer, so the command it fills lives as
// long as the lambda. The view's footer is left empty ({}); the setter's tells where the password
// comes from.
void addInfo(CLI::App& testflight) {
    auto view = std::make_shared<View>();
    auto set = std::make_shared<SetInfo>();
    addInformationGroup(
        testflight, "info",
        "The app's test information: what Beta App Review is told, and what testers read in each language.",
        "morvu testflight info alone shows it, and what Beta App Review still needs. A first build for external "
        "testers goes to Beta App Review only with a description and a feedback email in a language, and a contact.",
        {view,
         "The app's test information, and what Beta App Review still needs.",
         [view](CLI::App& cli) { view->add(cli); },
         {}},
        {set,
         "Set the app's test information: a language's description and links, and what Beta App Review is told; only "
         "what's given changes.",
         [set](CLI::App& cli) { set->add(cli); },
         "The demo account's password is --demo-password, else MORVU_REVIEW_DEMO_PASSWORD where morvu runs, as morvu "
         "metadata push takes it; it's never printed or read back."});
}

} // namespace testFlightInfo

namespace testFlightReads {


// testflight groups: the app's groups, their testers, and which get each new build.
struct GroupsList : Command {
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    // Table rows win, then JSON, then text; only the text form says there are no groups, so an
    // empty table or JSON answer is printed as it is.
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = TestFlightGroups::read(client, appId);
        if (options.rows()) {
            options.printRows(TestFlightGroups::table(answer.value.groups));
            return;
        }
        if (options.json()) {
            printLine(Format::json(answer.body, Next{}));
            return;
        }
        if (answer.value.groups.empty()) {
            printLine("No groups yet.");
            return;
        }
        // The current time is read once and given to the formatter for all the lines.
        for (const auto& line : TestFlightText::groups(answer.value.groups, TextStyle::current(), Clock::now()))
            printLine(line);
    }
};

// testflight auto-distribute: whether an external group gets each new build, sent to Beta App
// Review for it.
struct AutoDistribute : Command {
    std::string group;
    std::optional<OnOff> state;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // A name, not an ID; run turns it into the group's ID.
        cli.add_option("group", group, "The external group, by its name.")->required();
        addOnOff(cli, "state", state, "on or off.");
        cli.get_option("state")->required();
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Every group of the app is read, so that the typed name can be matched to an ID.
        const auto groups = testFlightGroups(client, appId);
        const std::string groupId = GroupName::id(group, groups);
        // The message uses the group's stored name when the group with that ID has one, else the
        // name as typed; the loop stops at the first group with the ID.
        std::string label = group;
        for (const auto& known : groups) {
            if (known.groupId != groupId) continue;
            if (known.name) label = *known.name;
            break;
        }
        label = Format::shown(label);
        // state is required, so it holds a value here; anything other than on counts as off.
        const bool on = state == OnOff::on;
        Change change;
        // On is a PUT and off a DELETE, both to the same automatic-distribution path for that
        // group.
        change.method = on ? "PUT" : "DELETE";
        change.path = TestFlightPaths::autoDistribution(appId, groupId);
        change.done = on ? "\u2713 " + label + " now gets each new build, sent to Beta App Review for it."
                         : "\u2713 " + label + " no longer gets each new build.";
        change.wait = true;
        change.showsPlan = true;
        change.all = false;
        options.change(client, change);
    }
};

// testflight sessions: testers' sessions and crashes by UTC day.
struct Sessions : Command {
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = TestFlightSessions::read(client, appId);
        // Only one of table, JSON or text reaches standard output; the text form prints nothing at
        // all when no days were read, leaving just the message below.
        if (options.rows())
            options.printRows(TestFlightSessions::table(answer.value));
        else if (options.json())
            printLine(Format::json(answer.body, Next{}));
        else if (!answer.value.days.empty())
            for (const auto& line : TestFlightText::sessions(answer.value, TextStyle::current(), Clock::now()))
                printLine(line);
        // In every form, so that standard output keeps only the table or the JSON answer.
        if (answer.value.days.empty()) options.say("No sessions read yet: morvu reads them once a day.");
    }
};

// testflight feedback: what testers sent, or with --save every page of it written to a folder.
struct FeedbackList : Command {
    // Left empty, the read gets no kind, which the help describes as the newest of both kinds.
    std::optional<std::string> kind;
    std::optional<std::string> save;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli) {
        // Exactly these words, in this case: the service takes them as they are.
        cli.add_option("--kind", kind, "Only screenshot or crash, all of that kind rather than the newest of both.")
            ->check(CLI::IsMember({"screenshot", "crash"}))
            ->option_text("<kind>");
        cli.add_option("--save", save, "A folder to write each one to, with its screenshots and crash log.")
            ->option_text("<folder>");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The read is told whether --save was given; with it, the feedback goes to saveAll instead
        // of being printed.
        const auto collected = Feedback::read(client, appId, kind, save.has_value());
        if (save) {
            Feedback::saveAll(collected.feedback, *save, appId, client, options);
            return;
        }
        // JSON is checked before table rows here, the reverse of groups and sessions; only the
        // text form says there is no feedback.
        if (options.json()) {
            printLine(Format::json(collected.body));
            return;
        }
        if (options.rows()) {
            options.printRows(Feedback::table(collected.feedback));
            return;
        }
        if (collected.feedback.empty()) {
            printLine("No feedback yet.");
            return;
        }
        for (const auto& line : TestFlightText::feedback(collected.feedback, TextStyle::current(), Clock::now()))
            printLine(line);
    }
};

// testflight crash-log: one crash's log, printed as Apple keeps it so the shell can save it.
struct CrashLogView : Command {
    std::string feedbackId;
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        cli.add_option("feedback-id", feedbackId, "The crash's ID.")->required();
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = crashLogAnswer(client, appId, feedbackId);
        // A missing log text throws before anything is printed, in the JSON form as well.
        if (!answer.value.text) throw CrashLog::missing();
        if (options.json()) {
            printLine(Format::json(answer.body, Next{}));
            return;
        }
        // The log alone, byte for byte: no style, no wrapping, no trimming.
        printText(CrashLog::printed(*answer.value.text));
    }
};

// Makes one command of type C, hangs it under family as word, then lets it declare its options on
// that node; the node comes back so callers can chain alias and footer. C needs an add(CLI::App&).
template <class C> CLI::App* leaf(CLI::App& family, const std::string& word, const std::string& about) {
    auto command = std::make_shared<C>();
    CLI::App* node = addCommand(family, word, about, command);
    command->add(*node);
    return node;
}

void addReads(CLI::App& testflight) {
    leaf<GroupsList>(testflight, "groups", "The app's TestFlight groups, their testers, and which send each new build.");
    leaf<AutoDistribute>(testflight, "auto-distribute",
                         "Have an external group get each new build, submitted to Beta App Review for it, or stop.")
        ->alias("auto")
        ->footer("It sets up App Store Connect's webhook for the app, which tells morvu of each upload, if it isn't "
                 "already.");
    // Called after auto-distribute, so whatever it adds is listed after it.
    addBuildSubmit(testflight);
}

void addActivity(CLI::App& testflight) {
    leaf<Sessions>(testflight, "sessions", "Testers' sessions and crashes a UTC day over the last 30, by build.");
    leaf<FeedbackList>(testflight, "feedback", "What testers sent from TestFlight: screenshots and crashes, with their notes.")
        ->footer("--save writes each to a folder (its note and facts, its screenshots, a crash's log), for reading "
                 "later: Apple's screenshot links expire.");
    leaf<CrashLogView>(testflight, "crash-log",
                       "A crash's log, printed: > 0aa1c3e9.crash saves it. Its ID is in morvu testflight feedback.");
}

// CLI11 lists subcommands in the order they are added, so help shows info, then groups,
// auto-distribute and what addBuildSubmit adds, then sessions, feedback and crash-log.
void addTestFlight(CLI::App& root) {
    CLI::App* testflight = addGroup(
        root, "testflight",
        "An app's TestFlight: its test information, groups, automatic distribution, testers' sessions by day, and "
        "their feedback and crashes.");
    testFlightInfo::addInfo(*testflight);
    addReads(*testflight);
    addActivity(*testflight);
}

// A namespace-scope object, so it is constructed before main runs, carrying addTestFlight as the
// function that builds this family.
const FamilyRegistration testFlightRegistration{17, addTestFlight};

} // namespace testFlightReads
} // namespace morvu
