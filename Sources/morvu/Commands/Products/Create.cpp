/*
 * Makes a draft product and then, in order and when asked, sends its first language, its group's
 * language and its pictures. Each of these is a separate change through options.change. Every
 * picture is read, and the app resolved, before the first request goes out. A count of the steps
 * still to come decides which step carries the closing hint and is marked last. A dry run stops
 * after the product's own change.
 */
#include "morvu/Commands/Products/Create.h"

#include <CLI/CLI.hpp>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/ProductCreate.h"
#include "MorvuCLI/Products/ProductLocalize.h"
#include "MorvuCLI/Products/ProductUpload.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Products/PictureSend.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::create {

struct Create : Command {
    // Holds every parsed option. It builds the creation body and the done texts, and refuses bad
    // combinations through refusal().
    ProductCreate asked;
    std::optional<std::string> reviewScreenshot;
    std::optional<std::string> promoImage;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", asked.productId,
                       "Its product ID, as the app's code asks StoreKit for it: com.quillonworks.brackwater.pro.")
            ->required();
        cli.add_option("--kind", asked.kind, "consumable, nonconsumable, nonrenewing or subscription (auto-renewable).")
            ->required()
            ->option_text("<kind>");
        cli.add_option("--name", asked.name, "Its reference name in App Store Connect, up to 64 characters.")
            ->required()
            ->option_text("<name>");
        cli.add_option("--group", asked.group, "A subscription's group, by its name: made if the app has none of that name.")
            ->option_text("<group>");
        cli.add_option("--period", asked.period, "A subscription's period: 1w, 1m, 2m, 3m, 6m or 1y.")
            ->option_text("<period>");
        cli.add_option("--level", asked.level, "A subscription's level in its group, 1 the highest.")
            ->option_text("<level>");
        cli.add_flag("--family-sharable", asked.familySharable, "Family Sharing on. Apple never lets it be turned off again.");
        cli.add_option("--review-note", asked.reviewNote, "A note for App Review.")->option_text("<note>");
        cli.add_option("--display-name", asked.displayName, "The name customers see in --language, 2 to 30 characters.")
            ->option_text("<name>");
        cli.add_option("--description", asked.description, "Its description in --language, up to 45 characters.")
            ->option_text("<text>");
        cli.add_option("--group-display-name", asked.groupDisplayName,
                       "A subscription's: its group's display name in --language, 2 to 30 characters, for a group "
                       "that has none yet.")
            ->option_text("<name>");
        cli.add_option("--language", asked.language,
                       "The language of the names and description, as App Store Connect writes it.")
            ->capture_default_str()
            ->option_text("<code>");
        cli.add_option("--review-screenshot", reviewScreenshot,
                       "The screenshot App Review sees of it in the app, a PNG or JPEG.")
            ->option_text("<file>");
        cli.add_option("--promo-image", promoImage,
                       "Its promotional image, which customers see on the App Store: 1024 \u00D7 1024 pixels, PNG or "
                       "JPEG.")
            ->option_text("<file>");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] { refuse(asked.refusal()); });
    }

    void run() override {
        // The language becomes one segment of later requests' paths: one that can't be is refused
        // before the product is made.
        if (asked.displayName || asked.groupDisplayName) Client::segment(asked.language);
        const auto client = Client::signedIn();

        // Every picture is read and examined before anything is sent, the app's lookup too.
        std::vector<std::pair<ProductUpload::Kind, AssetFile>> pictures;
        if (reviewScreenshot)
            pictures.emplace_back(ProductUpload::Kind::reviewScreenshot,
                                  ProductUpload::read(*reviewScreenshot, ProductUpload::Kind::reviewScreenshot));
        if (promoImage)
            pictures.emplace_back(ProductUpload::Kind::image, ProductUpload::read(*promoImage, ProductUpload::Kind::image));
        const auto appId = target.resolve(client);

        // Counts the steps after the product itself. For example, a display name plus both
        // pictures gives 3, while no extras gives 0, and then the creation step carries the hint.
        std::size_t later = (asked.displayName ? 1 : 0) + (asked.groupDisplayName ? 1 : 0) + pictures.size();
        const std::string hint = asked.closingHint();
        // The done text of a step, with the closing hint under it when it is the last.
        auto done = [&](std::string text) {
            // Decrements before comparing, so it must run exactly once per step, in step order.
            // The picture loop decrements on its own and doesn't call done.
            --later;
            return later == 0 ? text + "\n" + hint : text;
        };

        Change made;
        made.method = "POST";
        made.path = ProductsPaths::products(appId);
        made.body = asked.body();
        // The hint goes under the creation text only when nothing follows it.
        made.done = asked.madeText() + (later == 0 ? "\n" + hint : "");
        // Under a dry run the creation is also last, because run returns right after it and the
        // later steps are never sent.
        made.last = later == 0 || options.dryRun;
        made.next = {{"view", Next::command("products view " + asked.productId, appId)}};
        options.change(client, made);
        if (options.dryRun) return;

        if (asked.displayName) {
            Change language;
            language.method = "PUT";
            language.path = ProductsPaths::localization(appId, asked.productId, asked.language);
            // The description goes with the display name; a description given without
            // --display-name isn't sent by this command.
            language.body = LanguageBody{asked.displayName, asked.description, std::nullopt, std::nullopt, false}.json();
            language.done = done(asked.languageText());
            language.last = later == 0;
            options.change(client, language);
        }
        if (asked.groupDisplayName) {
            Change groupLanguage;
            groupLanguage.method = "PUT";
            groupLanguage.path = ProductsPaths::groupLocalization(appId, asked.language);
            // The group's name from --group goes in this body, since the path names only the app
            // and the language.
            groupLanguage.body = LanguageBody{asked.groupDisplayName, std::nullopt, std::nullopt, asked.group, false}.json();
            groupLanguage.done = done(asked.groupLanguageText());
            groupLanguage.last = later == 0;
            options.change(client, groupLanguage);
        }
        // Only the final picture is marked last and gets the hint under its done line; the ones
        // before it only say theirs.
        for (const auto& [kind, image] : pictures) {
            --later;
            const bool last = later == 0;
            sendPicture(client, appId, asked.productId, image, kind, options, last,
                        last ? std::optional<std::string>(hint) : std::nullopt);
        }
    }
};

Subcommand add(CLI::App& products) {
    auto create = std::make_shared<Create>();
    CLI::App* node = addCommand(products, "create",
                                "Make an in-app purchase or a subscription, a draft until it's submitted, with its "
                                "first language and files if you like.",
                                create);
    node->footer("One command can make all App Review needs of it but its price (morvu prices set --product) and where "
                 "it's on sale (morvu availability set --product): its display name and description in --language, a "
                 "new subscription group's display name, its review screenshot and a promotional image. morvu products "
                 "view says what's left.");
    create->add(*node);
    // Returns the node together with the command, for the family's list of subcommands.
    return {node, create};
}

} // namespace morvu::commands::products::create
