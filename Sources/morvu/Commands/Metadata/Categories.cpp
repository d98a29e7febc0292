/*
 * Registers `metadata categories` with a view and a set. The view renders the categories from the
 * shared app info. The set builds a body of only the categories and subcategory lists given, and
 * sends it as one change to the app's categories path. Its done message describes what was set and
 * notes when the change shows.
 */
#include "morvu/Commands/Metadata/Categories.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Listing/AppInfoText.h"
#include "MorvuCLI/Listing/ListingPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/VersionText.h"
#include "morvu/Commands/Metadata/AppInfo.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/InformationGroup.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::metadata::categories {

TextLayout::Lines categoriesPage(const AppInfo& info, TextStyle style) {
    return Format::categories(info.categories, style);
}

struct CategoriesSet : Command {
    std::optional<std::string> primary;
    std::vector<std::string> subcategory;
    std::optional<std::string> secondary;
    std::vector<std::string> secondarySubcategory;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("--primary", primary, "The primary category.")->option_text("<category>");
        // Repeated options collect into the list. The limit of two is stated in the help only; no
        // count is checked here.
        cli.add_option("--subcategory", subcategory, "A game's subcategory of the primary: up to two.")
            ->option_text("<subcategory>")
            ->allow_extra_args(false);
        cli.add_option("--secondary", secondary, "The secondary category, or none to take it off.")
            ->option_text("<category>");
        cli.add_option("--secondary-subcategory", secondarySubcategory,
                       "A game's subcategory of the secondary: up to two.")
            ->option_text("<subcategory>")
            ->allow_extra_args(false);
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            // Subcategories alone are not enough: at least one category has to be given, so
            // --subcategory Puzzle by itself is refused.
            if (!primary && !secondary) throw CLI::ValidationError("Give --primary, --secondary or both.");
        });
    }

    // Only what was given: an absent category or an empty list of subcategories leaves its key out.
    Body body() const {
        // The body starts as an empty object; validation ensures at least one key is added.
        Body body = Body::object();
        if (primary) body["primary"] = *primary;
        // A list is sent only when it is non-empty, so --primary Games alone sends just the
        // primary key.
        if (!subcategory.empty()) body["primarySubcategories"] = subcategory;
        // The secondary is sent as typed, with none included as the word itself.
        if (secondary) body["secondary"] = *secondary;
        if (!secondarySubcategory.empty()) body["secondarySubcategories"] = secondarySubcategory;
        return body;
    }

    void run() override {
        const auto client = Client::signedIn();
        // The done message is built from the typed values, not from the service's answer.
        const std::string done = Format::categoriesSet(primary, subcategory, secondary, secondarySubcategory) +
                                 "\n" +
                                 TextStyle::current().dim("They show with the next version App Review approves.");
        const auto appId = target.resolve(client);
        sendChange(options, client, ListingPaths::categories(appId), body(), done);
    }
};

void add(CLI::App& metadata) {
    addInformationGroup(
        metadata, "categories", "The app's primary and secondary categories on the App Store.",
        "morvu metadata categories alone shows them. Changed, they show with the next version App Review approves.",
        described(std::make_shared<AppInfoView>(categoriesPage), "The app's categories."),
        described(std::make_shared<CategoriesSet>(), "Set the app's categories, as App Store Connect names them: "
                                                     "--primary Games --subcategory Puzzle --secondary Productivity."));
}

} // namespace morvu::commands::metadata::categories
