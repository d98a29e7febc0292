/*
 * Registers `metadata age-rating` with a view and a set. The view is the shared app info page,
 * rendered by the age-rating formatter. The set merges answers from an optional JSON file with
 * repeated --answer question=answer pairs. It then sends them all as one change with an `answers`
 * object to the app's age-rating path.
 */
#include "morvu/Commands/Metadata/AgeRating.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Listing/AgeRatingFile.h"
#include "MorvuCLI/Listing/AppInfoText.h"
#include "MorvuCLI/Listing/ListingPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Metadata/AppInfo.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/InformationGroup.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::metadata::ageRating {

TextLayout::Lines ageRatingPage(const AppInfo& info, TextStyle style) { return Format::ageRating(info, style); }

struct AgeRatingSet : Command {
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
        Completion::files(cli.add_option("--file", file,
                       "A JSON file of answers by question name, as morvu metadata age-rating --json prints them.")
            ->option_text("<path>"));
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            // Either source is enough. Both may be given, and then the command-line answers are
            // laid over the file's.
            if (answer.empty() && !file) throw CLI::ValidationError("Give --answer or --file.");
            if (file && file->empty()) throw CLI::ValidationError("--file: give the path of a JSON file of answers.");
            // Only the form is checked: an equals sign with text on both sides. Question names and
            // answer values are not checked here.
            for (const auto& value : answer)
                if (value.find('=') == std::string::npos || value.starts_with('=') || value.ends_with('='))
                    throw CLI::ValidationError(value + ": an answer is question=answer.");
        });
    }

    // The file's answers with the command line's laid over them, each of those as text (yes and
    // no included); of one question given twice the last stays.
    AgeRatingFile::Answers answers() const {
        AgeRatingFile::Answers all;
        if (file) all = AgeRatingFile::read(*file);
        for (const auto& value : answer) {
            const auto equals = value.find('=');
            // The split is at the first equals sign, so a=b=c gives question a and answer b=c.
            all.insert_or_assign(value.substr(0, equals), AgeRatingAnswer::ofText(value.substr(equals + 1)));
        }
        return all;
    }

    void run() override {
        // The answers are read before signing in, so a bad --file fails before any request is
        // made.
        const auto all = answers();
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);

        Json map = Json::object();
        for (const auto& [question, given] : all) map[question] = given.encode();
        // The count is of the merged questions, so a question given both in the file and by
        // --answer counts once. For example, a file of three plus one new --answer gives "4 age
        // rating questions".
        const std::string done =
            "\u2713 Answered " +
            Format::count(static_cast<std::int64_t>(all.size()), "age rating question", "age rating questions") +
            ".\nNext: " + command(target, "metadata age-rating", std::nullopt) + ", for the rating the answers give";
        sendChange(options, client, ListingPaths::ageRating(appId), Json{{"answers", std::move(map)}}, done);
    }
};

void add(CLI::App& metadata) {
    addInformationGroup(
        metadata, "age-rating", "The app's age rating: App Store Connect's questions, and the rating its answers give.",
        "morvu metadata age-rating alone shows the answers. Set them by Apple's question names: how often (none, "
        "infrequent-or-mild, frequent-or-intense), yes or no, or a value of the question's own: morvu metadata "
        "age-rating set --answer violenceCartoonOrFantasy=infrequent-or-mild --answer messagingAndChat=yes, or a JSON "
        "file of them.",
        described(std::make_shared<AppInfoView>(ageRatingPage), "The app's age rating and its answers."),
        described(std::make_shared<AgeRatingSet>(),
                  "Answer App Store Connect's age rating questions: only those given change."));
}

} // namespace morvu::commands::metadata::ageRating
