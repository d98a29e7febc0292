/*
 * Registers `metadata content-rights` with its own view and set, not the shared app info page. The
 * view reads one optional contentRights word from the app's content-rights path. With JSON output
 * it adds a next command for answering when the word is absent; with text output it converts the
 * word before formatting. The set turns the required yes or no into a ContentRights value and
 * sends its raw word in one change.
 */
#include "morvu/Commands/Metadata/ContentRights.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/AppInfoText.h"
#include "MorvuCLI/Listing/ListingPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Metadata/AppInfo.h"
#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/ContentRightsOption.h"
#include "morvu/Frame/InformationGroup.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::metadata::contentRights {

// The service's answer to the read; any word but its two leaves the answer unknown.
struct ContentRightsAnswer {
    // Left empty when the service gives no word, which the view treats as unanswered.
    std::optional<std::string> contentRights;

    // Maps the JSON key contentRights onto this member, for decoding the service's answer.
    static constexpr auto wireFields() {
        return std::tuple{Field{"contentRights", &ContentRightsAnswer::contentRights}};
    }
};

struct ContentRightsView : AppCommand<GlobalOptions> {
    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<ContentRightsAnswer>(ListingPaths::contentRights(appId));
        if (options.json()) {
            Next::Commands next;
            // A follow-up command is offered only while the question is unanswered; an answered
            // app gets an empty set of next commands.
            if (!answer.value.contentRights)
                next["contentRights"] =
                    Next::command("metadata content-rights set --third-party-content <yes|no>", appId);
            printLine(Format::json(answer.body, Next(std::move(next))));
            return;
        }
        std::optional<ContentRights> rights;
        // An absent word leaves `rights` empty, and the formatter is given that empty value.
        if (answer.value.contentRights) rights = ContentRights::fromRaw(*answer.value.contentRights);
        printLine(Format::contentRights(rights, TextStyle::current()));
    }
};

struct ContentRightsSet : Command {
    std::optional<ContentRights> thirdPartyContent;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        addContentRights(cli, "--third-party-content", thirdPartyContent,
                         "yes: it contains, shows or accesses content of others, and you have the rights to it. no: it "
                         "doesn't.")
            ->required();
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The option is required, so the notUsed fallback only covers an unset value.
        const ContentRights rights = thirdPartyContent.value_or(ContentRights::notUsed);
        // Only `used` gets the yes message; any other value gets the no message.
        const std::string done =
            rights == ContentRights::used
                ? "\u2713 Answered Content Rights: it uses content of others, with the rights to it."
                : "\u2713 Answered Content Rights: it uses no content of others.";
        // The body holds the value's raw word, which is the form the view reads back through
        // fromRaw.
        sendChange(options, client, ListingPaths::contentRights(appId),
                   Json{{"contentRights", std::string(rights.rawValue())}}, done);
    }
};

void add(CLI::App& metadata) {
    addInformationGroup(
        metadata, "content-rights",
        "The app's Content Rights: whether it contains, shows or accesses content of others, which App Review "
        "requires answered.",
        "morvu metadata content-rights alone shows the answer. Content of others is anything the app didn't make: "
        "music, video or images it licenses, a data feed, maps, what its users upload. Answering yes says you have the "
        "rights to it in every country the app is sold in; App Review may ask you to show them. It's the app's, "
        "whatever version it's on, and metadata/app.json's contentRightsDeclaration in morvu's layout, which metadata "
        "push sends.",
        described(std::make_shared<ContentRightsView>(), "The app's Content Rights."),
        described(std::make_shared<ContentRightsSet>(),
                  "Answer Content Rights: yes, the app uses content of others and has the rights to it; or no, none."));
}

} // namespace morvu::commands::metadata::contentRights
