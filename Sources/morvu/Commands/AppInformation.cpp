// morvu metadata categories, age-rating and content-rights: the app's own information beside
// its listing. It belongs to the app, not to a version; each `set` is one change that waits for
// approval like any other. Names and answers go as typed: the service judges them.
#include "morvu/Commands/AppInformation.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Listing/AgeRatingFile.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/AppInfoText.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/ContentRightsOption.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu {
namespace appInformation {

// Base path of one app, to which each command appends its own part: appId 123 gives
// "/v1/apps/123", and the categories change goes to "/v1/apps/123/appinfo/categories".
std::string appPath(std::int64_t appId) { return "/v1/apps/" + std::to_string(appId); }

// Sends one change of the app information: shown while it waits, no follow-up commands.
void sendChange(const ChangeOptions& options, const Client& client, std::string path, Json body, std::string done) {
    // Every change in this file is a PUT of the body as built by its command. How it is sent and
    // shown is left to ChangeOptions::change, which also gets the done text.
    Change change;
    change.method = "PUT";
    change.path = std::move(path);
    change.body = std::move(body);
    change.done = std::move(done);
    options.change(client, change);
}

// ---- categories

// The app information page that one renderer makes of GET /appinfo: its categories or its age
// rating. With JSON output, the service's answer as it came.
struct AppInfoView : Command {
    using Page = TextLayout::Lines (*)(const AppInfo&, TextStyle);
    // The renderer is fixed when the command is registered: categoriesPage or ageRatingPage. Both
    // read the same GET …/appinfo answer. Being explicit, a bare function pointer never converts
    // into a view.
    explicit AppInfoView(Page page) : page(page) {}

    Page page;
    AppOption target;
    GlobalOptions options;

    // Called through described's lambda for both the group node and its view node, so the same
    // target and global options bind on each.
    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<AppInfo>(appPath(appId) + "/appinfo");
        if (options.json()) {
            // The raw body is printed, not the decoded AppInfo, so members AppInfo does not decode
            // still appear.
            printLine(Format::json(answer.body));
            return;
        }
        for (const auto& line : page(answer.value, TextStyle::current())) printLine(line);
    }
};

// Only the categories member feeds this page; the age rating page is given the whole AppInfo.
TextLayout::Lines categoriesPage(const AppInfo& info, TextStyle style) {
    return Format::categories(info.categories, style);
}

TextLayout::Lines ageRatingPage(const AppInfo& info, TextStyle style) { return Format::ageRating(info, style); }

// Sets categories. Validation requires --primary or --secondary, so subcategory lists given alone
// are refused before any request.
struct CategoriesSet : Command {
    std::optional<std::string> primary;
    std::vector<std::string> subcategory;
    std::optional<std::string> secondary;
    std::vector<std::string> secondarySubcategory;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("--primary", primary, "The primary category.")->option_text("<category>");
        // With allow_extra_args(false), each --subcategory takes one value, so two subcategories
        // need the flag twice. The limit of two is not checked here; the list is sent as given.
        cli.add_option("--subcategory", subcategory, "A game's subcategory of the primary: up to two.")
            ->option_text("<subcategory>")
            ->allow_extra_args(false);
        // "none" is not treated specially here: it goes in the body as typed.
        cli.add_option("--secondary", secondary, "The secondary category, or none to take it off.")
            ->option_text("<category>");
        cli.add_option("--secondary-subcategory", secondarySubcategory,
                       "A game's subcategory of the secondary: up to two.")
            ->option_text("<subcategory>")
            ->allow_extra_args(false);
        target.add(cli);
        options.add(cli);
        // Runs after parsing: `--subcategory Puzzle` alone fails here with exit by the parser,
        // before signing in.
        addValidation(cli, [this] {
            if (!primary && !secondary) throw CLI::ValidationError("Give --primary, --secondary or both.");
        });
    }

    // Only what was given: an absent category or an empty list of subcategories leaves its key out.
    Json body() const {
        // Example: --primary Games --subcategory Puzzle gives
        // {"primary":"Games","primarySubcategories":["Puzzle"]}. Both secondary keys stay out of
        // the body.
        Json body = Json::object();
        if (primary) body["primary"] = *primary;
        if (!subcategory.empty()) body["primarySubcategories"] = subcategory;
        if (secondary) body["secondary"] = *secondary;
        if (!secondarySubcategory.empty()) body["secondarySubcategories"] = secondarySubcategory;
        return body;
    }

    void run() override {
        const auto client = Client::signedIn();
        // The done text is composed before the app is resolved and before the request is sent.
        const std::string done = Format::categoriesSet(primary, subcategory, secondary, secondarySubcategory) +
                                 "\n" +
                                 TextStyle::current().dim("They show with the next version App Review approves.");
        const auto appId = target.resolve(client);
        sendChange(options, client, appPath(appId) + "/appinfo/categories", body(), done);
    }
};

// ---- age rating

struct AgeRatingSet : Command {
    // Raw question=answer strings; they are split only in answers().
    std::vector<std::string> answer;
    std::optional<std::string> file;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option(
               "--answer", answer,
               "An answer, question=answer: violenceCartoonOrFantasy=none, messagingAndChat=yes. Repeat for each.")
            ->option_text("<question=answer>")
            ->allow_extra_args(false);
        cli.add_option("--file", file,
                       "A JSON file of answers by question name, as morvu metadata age-rating --json prints them.")
            ->option_text("<path>");
        target.add(cli);
        options.add(cli);
        // Each answer needs an '=' with text on both sides: "violence", "=yes" and "violence=" are
        // refused. "a=b=c" passes, since the split later is at the first '='.
        addValidation(cli, [this] {
            if (answer.empty() && !file) throw CLI::ValidationError("Give --answer or --file.");
            // An empty --file path is refused here, rather than failing later when the file is
            // read.
            if (file && file->empty()) throw CLI::ValidationError("--file: give the path of a JSON file of answers.");
            for (const auto& value : answer)
                if (value.find('=') == std::string::npos || value.starts_with('=') || value.ends_with('='))
                    throw CLI::ValidationError(value + ": an answer is question=answer.");
        });
    }

    // The file's answers with the command line's laid over them, each of those as text (yes and
    // no included); of one question given twice the last stays.
    AgeRatingFile::Answers answers() const {
        AgeRatingFile::Answers all;
        // The file is read first, so command-line answers overwrite its entries.
        if (file) all = AgeRatingFile::read(*file);
        // insert_or_assign keeps the last value per question. Example: the file has
        // messagingAndChat=no and --answer messagingAndChat=yes is given, so yes is sent. Two
        // --answer flags for one question also keep the later one.
        for (const auto& value : answer) {
            const auto equals = value.find('=');
            // Split at the first '='. The answer text is handed to AgeRatingAnswer::ofText as is.
            all.insert_or_assign(value.substr(0, equals), AgeRatingAnswer::ofText(value.substr(equals + 1)));
        }
        return all;
    }

    void run() override {
        // The answers are gathered before the client is made, so an unreadable file fails first.
        const auto all = answers();
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);

        Json map = Json::object();
        // Each answer is written under its question name through its own encode().
        for (const auto& [question, given] : all) map[question] = given.encode();
        const std::string done =
            "\u2713 Answered " +
            Format::count(static_cast<std::int64_t>(all.size()), "age rating question", "age rating questions") +
            ".\nNext: " + command(target, "metadata age-rating", std::nullopt) + ", for the rating the answers give";
        sendChange(options, client, appPath(appId) + "/appinfo/age-rating", Json{{"answers", std::move(map)}}, done);
    }
};

// ---- Content Rights

// The service's answer to the read; any word but its two leaves the answer unknown.
struct ContentRightsAnswer {
    std::optional<std::string> contentRights;

    // Maps the wire key "contentRights" to the member for decoding the GET answer. A missing key
    // leaves the member empty.
    static constexpr auto wireFields() {
        return std::tuple{Field{"contentRights", &ContentRightsAnswer::contentRights}};
    }
};

struct ContentRightsView : Command {
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto answer = client.get<ContentRightsAnswer>(appPath(appId) + "/content-rights");
        if (options.json()) {
            // Only an unanswered app gets a follow-up command in the JSON output: one that sets
            // the answer, under "contentRights".
            Next::Commands next;
            if (!answer.value.contentRights)
                next["contentRights"] =
                    Next::command("metadata content-rights set --third-party-content <yes|no>", appId);
            printLine(Format::json(answer.body, Next(std::move(next))));
            return;
        }
        std::optional<ContentRights> rights;
        // The raw word is converted only when present. Otherwise rights stays empty for
        // Format::contentRights.
        if (answer.value.contentRights) rights = ContentRights::fromRaw(*answer.value.contentRights);
        printLine(Format::contentRights(rights, TextStyle::current()));
    }
};

struct ContentRightsSet : Command {
    std::optional<ContentRights> thirdPartyContent;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // Marked required, so parsing fails without --third-party-content, and run always has a
        // value from the command line.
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
        const ContentRights rights = thirdPartyContent.value_or(ContentRights::notUsed);
        // Any value other than used gets the "no content of others" message.
        const std::string done =
            rights == ContentRights::used
                ? "\u2713 Answered Content Rights: it uses content of others, with the rights to it."
                : "\u2713 Answered Content Rights: it uses no content of others.";
        // The enum's rawValue is the word sent to the service.
        sendChange(options, client, appPath(appId) + "/content-rights",
                   Json{{"contentRights", std::string(rights.rawValue())}}, done);
    }
};

// Bundles a command with its texts and a lambda that adds its options. The lambda holds its own
// copy of the shared_ptr, so it can be called for several nodes, and each call binds to the same
// command's fields.
template <class C>
InformationCommand described(std::shared_ptr<C> command, std::string about, std::string discussion = {}) {
    return {command, std::move(about), [command](CLI::App& cli) { command->add(cli); }, std::move(discussion)};
}

} // namespace appInformation

CLI::App* addInformationGroup(CLI::App& parent, const std::string& name, const std::string& about,
                              const std::string& discussion, const InformationCommand& view,
                              const InformationCommand& set) {
    auto group = std::make_shared<CommandGroup>();
    CLI::App* node = addCommand(parent, name, about, group);
    // Zero or one subcommand: with none, the group's CommandGroup falls back to view.
    node->require_subcommand(0, 1);
    // The view's options are also added to the group itself, so `metadata categories --json` works
    // without naming view.
    view.options(*node);
    // An empty group name keeps an option out of the help listing. Every option except help is
    // hidden here, so the group's help shows only its own flag.
    for (CLI::Option* option : node->get_options())
        if (option != node->get_help_ptr()) option->group("");

    CLI::App* viewNode = addCommand(*node, "view", view.about, view.command);
    viewNode->group(""); // the default: not listed among the subcommands
    // The view node gets its own options, bound to the same fields of the one view command as the
    // group's copies.
    view.options(*viewNode);
    if (!view.discussion.empty()) viewNode->footer(view.discussion);
    CLI::App* setNode = addCommand(*node, "set", set.about, set.command);
    set.options(*setNode);
    if (!set.discussion.empty()) setNode->footer(set.discussion);

    // Set last: subcommands made after it would show the group's discussion as their own.
    node->footer(discussion);
    // Maps each subcommand node to its command. The fallback makes the bare group run view.
    group->subcommands = {{viewNode, view.command}, {setNode, set.command}};
    group->fallback = view.command;
    return node;
}

void addAppInformation(CLI::App& metadata) {
    using namespace appInformation;
    // Each call builds one group with view and set; the three groups are added in this order.
    addInformationGroup(
        metadata, "categories", "The app's primary and secondary categories on the App Store.",
        "morvu metadata categories alone shows them. Changed, they show with the next version App Review approves.",
        described(std::make_shared<AppInfoView>(categoriesPage), "The app's categories."),
        described(std::make_shared<CategoriesSet>(), "Set the app's categories, as App Store Connect names them: "
                                                     "--primary Games --subcategory Puzzle --secondary Productivity."));
    addInformationGroup(
        metadata, "age-rating", "The app's age rating: App Store Connect's questions, and the rating its answers give.",
        "morvu metadata age-rating alone shows the answers. Set them by Apple's question names: how often (none, "
        "infrequent-or-mild, frequent-or-intense), yes or no, or a value of the question's own: morvu metadata "
        "age-rating set --answer violenceCartoonOrFantasy=infrequent-or-mild --answer messagingAndChat=yes, or a JSON "
        "file of them.",
        described(std::make_shared<AppInfoView>(ageRatingPage), "The app's age rating and its answers."),
        described(std::make_shared<AgeRatingSet>(),
                  "Answer App Store Connect's age rating questions: only those given change."));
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

} // namespace morvu
