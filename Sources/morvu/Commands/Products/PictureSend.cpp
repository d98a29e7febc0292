/*
 * Sends one product picture. A dry run posts only the reservation, with the dry-run query, and
 * emits its answer. Otherwise ProductUpload::upload sends the image and returns a commit path and
 * an MD5, and the commit goes through options.change like any other change.
 */
#include "morvu/Commands/Products/PictureSend.h"

#include "MorvuCLI/Products/ProductsPaths.h"

namespace morvu::commands::products {

void sendPicture(const Client& client, std::int64_t appId, const std::string& productId, const AssetFile& image,
                 ProductUpload::Kind kind, const ChangeOptions& options, bool last,
                 const std::optional<std::string>& then) {
    const std::string label(ProductUpload::label(kind));
    const std::string path = ProductsPaths::picture(appId, productId, ProductUpload::word(kind));
    if (options.dryRun) {
        const auto answer = client.send("POST", path, {Client::dryRun}, ProductUpload::reserveBody(image));
        // Any status outside 200 to 299 becomes the client's error, so a failed reservation stops
        // the command.
        if (answer.status < 200 || answer.status > 299) throw Client::error(answer.status, answer.body);
        options.emit(answer.body, "Dry run: " + image.name + " would be " + productId + "'s " + label + ". Nothing sent.",
                     {});
        return;
    }
    // The commit, not the upload, is the change, so only the commit can wait on options.change's
    // handling.
    const auto sent = ProductUpload::upload(client, path, image);
    Change change;
    change.method = "POST";
    change.path = sent.commitPath;
    change.body = Body{{"md5", sent.md5}};
    // The optional then text goes on its own line under the done line.
    change.done = "\u2713 Uploaded " + image.name + " as " + productId + "'s " + label + "." + (then ? "\n" + *then : "");
    change.last = last;
    options.change(client, change);
}

} // namespace morvu::commands::products
