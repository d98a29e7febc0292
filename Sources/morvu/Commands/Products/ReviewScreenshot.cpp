/*
 * Registers the `products review-screenshot` subcommand. `add` binds a required product ID, a
 * required file path with file completion, the app choice and the change options, plus a check on
 * the product ID. `run` signs in, reads the file as a review screenshot and resolves the app. It
 * then hands the image and a dimmed follow-up hint to `sendPicture`. `add` has to run on the node
 * from `addCommand` before parsing, because `run` reads only the fields that parsing fills.
 */
#include "morvu/Commands/Products/ReviewScreenshot.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Products/ProductUpload.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Products/PictureSend.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::reviewscreenshot {

struct ReviewScreenshot : Command {
    std::string productId;
    std::string file;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, "Its product ID.")->required();
        Completion::files(cli.add_option("file", file, "The screenshot.")->required());
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] { checkProductId(productId); });
    }

    void run() override {
        const auto client = Client::signedIn();
        // The file is judged before the app is looked up, so a bad one costs no request.
        const auto image = ProductUpload::read(file, ProductUpload::Kind::reviewScreenshot);
        const auto appId = target.resolve(client);
        // The hint embeds the product ID exactly as typed: for the ID gold.monthly it reads "morvu
        // products view gold.monthly", which can be pasted as is.
        const std::string then =
            TextStyle::current().dim("Apple checks it: morvu products view " + productId + " says when it's ready.");
        sendPicture(client, appId, productId, image, ProductUpload::Kind::reviewScreenshot, options, true, then);
    }
};

Subcommand add(CLI::App& products) {
    auto command = std::make_shared<ReviewScreenshot>();
    CLI::App* node = addCommand(products, "review-screenshot",
                                "Upload the screenshot App Review sees of a product in the app, a PNG or JPEG, in "
                                "place of the one before.",
                                command);
    command->add(*node);
    return {node, command};
}

} // namespace morvu::commands::products::reviewscreenshot
