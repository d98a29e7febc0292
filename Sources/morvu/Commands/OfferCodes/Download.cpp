/*
 * Adds the `download` subcommand, which writes one batch of an offer's one-time codes to a private
 * file and never prints them. `run` checks the output path first, then resolves the offer through
 * `OfferTarget`. It picks the batch from `--batch` or the offer's newest batch, and hands the
 * batch path and file to `OfferDownload::fetch`. `force` is passed to both the path check and the
 * fetch, so both agree on overwriting.
 */
#include "morvu/Commands/OfferCodes/Download.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Products/OfferChoice.h"
#include "MorvuCLI/Products/OfferDownload.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/PrivateFile.h"
#include "morvu/Commands/OfferCodes/OfferTarget.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::offercodes::download {

struct Download : Command {
    OfferTarget offer;
    std::optional<std::string> batch;
    std::string file;
    bool force = false;
    GlobalOptions options;

    void add(CLI::App& cli) {
        offer.add(cli);
        cli.add_option("--batch", batch,
                       "The batch's ID, as morvu offer-codes list shows it. The offer's newest batch still on when "
                       "left out, a live one before a sandbox one.")
            ->option_text("<batch>");
        // Completion offers `.csv` files for `--file`, which is required.
        Completion::files(cli.add_option("--file", file, "The file to write them to, as Apple's CSV.")->required()->option_text("<file.csv>"), {"csv"});
        cli.add_flag("--force", force, "Write over a file that's already there.");
        options.add(cli);
    }

    void run() override {
        // A taken path fails before anything is asked of the service.
        PrivateFile::checkFree(file, force);
        const auto client = Client::signedIn();
        // `true` prefers the active offer among several with the same name.
        const auto resolved = offer.resolve(client, true);
        std::string batchId;
        // The batch is chosen in a fixed order: an explicit `--batch` ID, then the one
        // `newestBatch` returns, then a not-found error when that pointer is null.
        if (batch) {
            batchId = *batch;
        } else if (const OfferCodes* newest = OfferChoice::newestBatch(resolved.offer)) {
            batchId = newest->id;
        } else {
            throw CLIError(CLIError::Kind::notFound,
                           Unicode::onOneLine(resolved.offer.shownName()) +
                               " has no batch of one-time use codes on: morvu offer-codes generate makes one.");
        }
        // `fetch` gets `options` too, so the global output flags apply to what it reports.
        OfferDownload::fetch(client, OfferPaths::batch(resolved.path, batchId), file, force, options);
    }
};

Subcommand add(CLI::App& family) {
    auto download = std::make_shared<Download>();
    CLI::App* node = addCommand(family, "download",
                                "Write an offer's batch of one-time use codes to a file only you can read, its newest "
                                "unless --batch. Never printed.",
                                download);
    download->add(*node);
    node->footer("Each download is in the log in the morvu app. Keep the file like cash, and never commit it.");
    return {node, download};
}

} // namespace morvu::commands::offercodes::download
