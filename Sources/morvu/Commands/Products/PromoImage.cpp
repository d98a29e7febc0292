/*
 * Uploads a product's promotional image or takes it off. Validation requires exactly one of a file
 * or --remove. Removal is a DELETE change on the same picture path an upload uses. An upload reads
 * the file first and then hands it to sendPicture as the command's last step, with a dimmed hint
 * under it.
 */
#include "morvu/Commands/Products/PromoImage.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Products/ProductUpload.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Products/PictureSend.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::promoimage {

struct PromoImage : Command {
    std::string productId;
    std::optional<std::string> file;
    bool remove = false;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, "Its product ID.")->required();
        Completion::files(cli.add_option("file", file, "The image; none with --remove."));
        cli.add_flag("--remove", remove, "Take the product's promotional image off.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            checkProductId(productId);
            // One comparison catches both bad cases: no file and no --remove gives false == false,
            // and a file with --remove gives true == true.
            if (file.has_value() == remove) throw CLI::ValidationError("Give an image, or --remove, but not both.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // Removal reads no file, and sendPicture isn't involved.
        if (remove) {
            Change change;
            change.method = "DELETE";
            change.path = ProductsPaths::picture(appId, productId, ProductUpload::word(ProductUpload::Kind::image));
            change.done = "\u2713 Took " + productId + "'s promotional image off.";
            options.change(client, change);
            return;
        }
        // Validation guarantees a file here. It is read and checked before any picture request is
        // sent.
        const auto image = ProductUpload::read(*file, ProductUpload::Kind::image);
        const std::string then =
            TextStyle::current().dim("Apple checks it: morvu products view " + productId + " says when it's ready.");
        // last is true, so the commit's answer is the command's answer.
        sendPicture(client, appId, productId, image, ProductUpload::Kind::image, options, true, then);
    }
};

Subcommand add(CLI::App& products) {
    auto command = std::make_shared<PromoImage>();
    CLI::App* node = addCommand(products, "promo-image",
                                "Upload a product's promotional image, which customers see on the App Store: 1024 "
                                "\u00D7 1024 pixels, PNG or JPEG, in place of the one before; or take it off.",
                                command);
    node->footer("Optional: only for promoting it on the App Store, and shown when customers redeem a subscription's "
                 "offer codes.");
    command->add(*node);
    return {node, command};
}

} // namespace morvu::commands::products::promoimage
