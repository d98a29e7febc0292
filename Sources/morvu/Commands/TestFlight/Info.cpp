// morvu testflight info: shows and sets the app's test information: what Beta App Review is told,
// and what testers read in each language. A first build for external testers goes to Beta App
// Review only once it has enough.
#include "morvu/Commands/TestFlight/Info.h"

#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Listing/AppInfoText.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "MorvuCLI/TestFlight/TestInfo.h"
#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/InformationGroup.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testflight::info {

// testflight info with nothing to change: target, options and add come from
// AppCommand<GlobalOptions>, and run makes one read of the app's test information.
struct View : AppCommand<GlobalOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<TestInfo>(TestFlightPaths::info(appId));
        // The JSON form is the service's body unchanged, with next commands picked from what the
        // parsed answer says is still needed.
        if (options.json()) {
            printLine(Format::json(answer.body, Next(Next::commandsFor(NextFor::needs(answer.value), appId))));
            return;
        }
        // The text form uses only the parsed value, with the app ID passed as a string.
        for (const auto& line : Format::testInfo(answer.value, std::to_string(appId), TextStyle::current()))
            printLine(line);
    }
};

// The body of both changes: the attributes to set and, for Beta App Review, whether it signs in.
struct Fields {
    // Service attribute names mapped to their new text; the map keeps keys sorted and each only
    // once.
    std::map<std::string, std::string> fields;
    // Set only for the review change; encode omits the key while it is empty.
    std::optional<bool> demoAccountRequired;

    // The fields object is written even when empty: with nothing but --sign-in-required the body
    // is {"fields":{},"demoAccountRequired":true}.
    Body encode() const {
        Body body{{"fields", Body::object()}};
        for (const auto& [key, value] : fields) body["fields"][key] = value;
        if (demoAccountRequired) body["demoAccountRequired"] = *demoAccountRequired;
        return body;
    }
};

// testflight info set: every option is optional, only the given ones are sent, and they split over
// at most two PUTs, the testers' text for one language first, then Beta App Review's.
struct SetInfo : Command {
    // Names the localization in the path of the testers' change; unused when no description or
    // link is given.
    std::string language = "en-US";
    std::optional<std::string> description;
    std::optional<std::string> feedbackEmail;
    std::optional<std::string> marketingUrl;
    std::optional<std::string> privacyUrl;
    std::optional<std::string> contactFirstName;
    std::optional<std::string> contactLastName;
    std::optional<std::string> contactEmail;
    std::optional<std::string> contactPhone;
    // Stays empty until a sign-in flag is read; false is as much a change as true.
    std::optional<bool> signInRequired;
    std::optional<std::string> demoUser;
    std::optional<std::string> demoPassword;
    std::optional<std::string> notes;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        auto text = [&cli](const std::string& name, std::optional<std::string>& into, const std::string& help,
                           const std::string& shape) {
            // CLI11 fills the optional only when the option appears, so empty means not given.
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
        // Without help text; the shared help is on --sign-in-required only.
        cli.add_flag_callback("--no-sign-in-required", [this] { signInRequired = false; })->trigger_on_parse();
        text("--demo-user", demoUser, "The demo account's user name.", "<name>");
        text("--demo-password", demoPassword, "The demo account's password.", "<password>");
        text("--notes", notes, "Notes for Beta App Review.", "<text>");
        target.add(cli);
        options.add(cli);
        // Checks the maps themselves, so with --demo-user alone the password where morvu runs is
        // already looked up here. An explicit --no-sign-in-required is enough to pass; an empty
        // signInRequired is not.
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
        // privacyUrl goes out under the key privacyPolicyUrl.
        if (privacyUrl) fields["privacyPolicyUrl"] = *privacyUrl;
        return fields;
    }

    // The password typed, else (only with a user name to go with it) the one where morvu runs.
    std::optional<std::string> password() const {
        // Example: --demo-password p with no --demo-user gives p; --demo-user u alone gives the
        // password where morvu runs; neither gives none.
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
        if (demoUser) fields["demoAccountName"] = *demoUser;
        // Written whenever password() yields one, so a password can be sent without a user name.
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
        // A sign-in flag with no review field still needs this change, to carry
        // demoAccountRequired.
        const bool sendsReview = !review.empty() || signInRequired.has_value();

        // The testers' change goes first; its keys leave the map sorted, so --marketing-url m
        // --feedback-email f is reported as feedbackEmail, then marketingUrl.
        if (!testers.empty()) {
            std::vector<std::string> keys;
            for (const auto& entry : testers) keys.push_back(entry.first);
            Change change;
            change.method = "PUT";
            change.path = TestFlightPaths::localization(appId, language);
            change.body = Fields{testers, std::nullopt}.encode();
            change.done = TestFlightText::setTestInfo(keys, language);
            // True only when no review change follows, that is, when this is the run's one change.
            change.last = !sendsReview;
            options.change(client, change);
        }
        if (sendsReview) {
            // The done message counts options as given, so a password found where morvu runs shows
            // up through --demo-user.
            const bool contact = contactFirstName || contactLastName || contactEmail || contactPhone;
            const bool signingIn = signInRequired.has_value() || demoUser || demoPassword;
            Change change;
            change.method = "PUT";
            change.path = TestFlightPaths::review(appId);
            // The only body that can carry demoAccountRequired.
            change.body = Fields{review, signInRequired}.encode();
            change.done = TestFlightText::setReview(contact, signingIn, notes.has_value());
            options.change(client, change);
        }
    }
};

// The view and the setter are each made once; each is passed to described with its help text, and
// only the setter gets a footer, on where the password comes from.
void add(CLI::App& testflight) {
    auto view = std::make_shared<View>();
    auto set = std::make_shared<SetInfo>();
    addInformationGroup(
        testflight, "info",
        "The app's test information: what Beta App Review is told, and what testers read in each language.",
        "morvu testflight info alone shows it, and what Beta App Review still needs. A first build for external "
        "testers goes to Beta App Review only with a description and a feedback email in a language, and a contact.",
        described(view, "The app's test information, and what Beta App Review still needs."),
        described(set,
                  "Set the app's test information: a language's description and links, and what Beta App Review is "
                  "told; only what's given changes.",
                  "The demo account's password is --demo-password, else MORVU_REVIEW_DEMO_PASSWORD where morvu runs, "
                  "as morvu metadata push takes it; it's never printed or read back."));
}

} // namespace morvu::commands::testflight::info
